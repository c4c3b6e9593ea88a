/*
 * Spawns one copy of the environment template where this object stands, on start.
 */
#include "frontend/evr_loader.h"

void EvrLoader::Start() { Instantiate(Environment, GetTransform().Position(), GetTransform().Rotation()); }

void EvrLoader::Describe(ClassInfo<EvrLoader>& c) {
  c.Inherit<Behaviour>().Field("Environment", &EvrLoader::Environment);
}
REGISTER_CLASS(EvrLoader);

/*
 * Loads the scene named in `sceneName` when its one operation is called.
 */
#include "frontend/scene_link.h"

void SceneLink::LoadLinkedScene() { LoadScene(sceneName); }

void SceneLink::Describe(ClassInfo<SceneLink>& c) {
  c.Inherit<Behaviour>()
      .Field("sceneName", &SceneLink::sceneName)
      .Op("LoadLinkedScene", &SceneLink::LoadLinkedScene);
}
REGISTER_CLASS(SceneLink);

// Statics that a new run puts back, as a fresh start of the app would, without a hand-written reset.
//
// SingletonSlot<T>: the slot for "the scene's one T", a static handle that behaviours claim when
// they are created and that every new run empties.
//   class GameSystem : public Behaviour {
//     static inline SingletonSlot<GameSystem> Instance;   // no reset to write
//   };
//   void GameSystem::OnCreate() { Instance.ClaimIfEmpty(this); }
//
// It reads and writes like the Ref<T> it is, and describes itself as one (c.Static("Instance", &Instance)).
//
// PerRunValues<V>: a set of statics whose defaults are written once, as the default member
// initialisers of the struct V; every new run starts from a fresh V. The names stay plain statics:
//   struct Toggles { bool IsSound = true; bool IsMusic = true; };
//   static inline PerRunValues<Toggles> toggles_;
//   static inline bool& IsSound = toggles_.IsSound;
#pragma once

#include <vector>

#include "platform/reflection.h"
#include "platform/runtime.h"

namespace RunStatics {
// Every new run calls `object->ResetForNewRun()`. For statics: call it once per object, from its
// constructor; the objects of one type share one registered reset.
template <class Object>
void ResetEachRun(Object* object) {
  static std::vector<Object*> objects;
  static const bool registered = Register([] {
    for (Object* o : objects) o->ResetForNewRun();
  });
  (void)registered;
  objects.push_back(object);
}
}  // namespace RunStatics

template <class T>
class SingletonSlot : public Ref<T> {
 public:
  SingletonSlot() { RunStatics::ResetEachRun(this); }
  SingletonSlot(const SingletonSlot&) = delete;
  SingletonSlot& operator=(const SingletonSlot&) = delete;
  SingletonSlot& operator=(const Ref<T>& target) {
    Ref<T>::operator=(target);
    return *this;
  }
  SingletonSlot& operator=(T* target) { return *this = Ref<T>(target); }

  // Takes `candidate` while the slot is empty or its holder destroyed: the first live one keeps it.
  void ClaimIfEmpty(T* candidate) {
    if (!*this) *this = candidate;
  }
  void ResetForNewRun() { this->Reset(); }
};

// Data and the console see the slot as the reference it holds.
template <class T>
struct Codec<SingletonSlot<T>> : Codec<Ref<T>> {};

template <class Values>
class PerRunValues : public Values {
 public:
  PerRunValues() { RunStatics::ResetEachRun(this); }
  PerRunValues(const PerRunValues&) = delete;
  PerRunValues& operator=(const PerRunValues&) = delete;
  void ResetForNewRun() { static_cast<Values&>(*this) = Values{}; }
};

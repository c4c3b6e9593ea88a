// The roster records: markers on the spawn points of a LevelDetails resource (and in scenes) that
// say which kind of opponent stands there. Data only; they have no hooks. Kept together because
// each is a name and at most two numbers.
#pragma once

#include "platform/component.h"

class EnemyData : public Behaviour {  // spawned by the level spawner with this health
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<EnemyData>& c);
};

class GangstersData : public Behaviour {  // counted only
 public:
  float health = 0;
  static void Describe(ClassInfo<GangstersData>& c);
};

class MonsterData : public Behaviour {  // counted only
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<MonsterData>& c);
};

class AliensData : public Behaviour {  // counted only
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<AliensData>& c);
};

class SuperHero : public Behaviour {  // an opposing super hero; counted only
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<SuperHero>& c);
};

class FighterData : public Behaviour {  // counted only
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<FighterData>& c);
};

class SuperVillanData : public Behaviour {  // neither counted nor read
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<SuperVillanData>& c);
};

class BoyData : public Behaviour {  // not read
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<BoyData>& c);
};

class GirlData : public Behaviour {  // not read
 public:
  float health = 0;
  int reward = 0;
  static void Describe(ClassInfo<GirlData>& c);
};

class KinghtsData : public Behaviour {  // a marker without fields; not read
 public:
  static void Describe(ClassInfo<KinghtsData>& c);
};

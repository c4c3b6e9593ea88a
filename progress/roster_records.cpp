/*
 * Describes the roster records' fields to the class system and registers each type. Records with
 * both a health and a reward share one template; GangstersData has no reward and KinghtsData no
 * fields, so those two describe themselves.
 */
#include "progress/roster_records.h"

namespace {
// Every roster record with a health and a reward describes them the same way.
template <class T>
void DescribeHealthAndReward(ClassInfo<T>& c) {
  // The word `template` is required because c's type depends on T; without it the `<` after
  // Inherit would be read as a less-than sign.
  c.template Inherit<Behaviour>().Field("health", &T::health).Field("reward", &T::reward);
}
}  // namespace

void EnemyData::Describe(ClassInfo<EnemyData>& c) { DescribeHealthAndReward(c); }
void GangstersData::Describe(ClassInfo<GangstersData>& c) {
  c.Inherit<Behaviour>().Field("health", &GangstersData::health);
}
void MonsterData::Describe(ClassInfo<MonsterData>& c) { DescribeHealthAndReward(c); }
void AliensData::Describe(ClassInfo<AliensData>& c) { DescribeHealthAndReward(c); }
void SuperHero::Describe(ClassInfo<SuperHero>& c) { DescribeHealthAndReward(c); }
void FighterData::Describe(ClassInfo<FighterData>& c) { DescribeHealthAndReward(c); }
void SuperVillanData::Describe(ClassInfo<SuperVillanData>& c) { DescribeHealthAndReward(c); }
void BoyData::Describe(ClassInfo<BoyData>& c) { DescribeHealthAndReward(c); }
void GirlData::Describe(ClassInfo<GirlData>& c) { DescribeHealthAndReward(c); }
void KinghtsData::Describe(ClassInfo<KinghtsData>& c) { c.Inherit<Behaviour>(); }

REGISTER_CLASS(EnemyData);
REGISTER_CLASS(GangstersData);
REGISTER_CLASS(MonsterData);
REGISTER_CLASS(AliensData);
REGISTER_CLASS(SuperHero);
REGISTER_CLASS(FighterData);
REGISTER_CLASS(SuperVillanData);
REGISTER_CLASS(BoyData);
REGISTER_CLASS(GirlData);
REGISTER_CLASS(KinghtsData);

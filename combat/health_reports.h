// HealthReports: what a HealthController tells the level it fights in. The level controller
// implements it, so combat code reports upward without knowing the level's classes.
#pragma once

class HealthReports {
 public:
  // The hero's health is now `power` (after a deduction; never below 0).
  virtual void HeroHealthChanged(float power) = 0;
  // An enemy died and pays `reward` into the level's points.
  virtual void EnemyRewardEarned(int reward) = 0;
  // A fighter's death paid into the stored reward balance, which is now `balance`.
  virtual void RewardBalanceChanged(int balance) = 0;
  // The hero died: the on-screen controls go and the level counts as ended.
  virtual void HeroDown() = 0;
  // The pause after the hero's death is over: the level fails.
  virtual void HeroDeathOver() = 0;

 protected:
  ~HealthReports() = default;
};

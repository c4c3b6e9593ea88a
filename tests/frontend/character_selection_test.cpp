// The mission menu's card carousel on the real "MainMenu" scene: stepping through the six cards,
// what each card shows for the wallet, buying with the wallet and selecting a character.
#include "frontend/character_selection.h"

#include "frontend/player_selection.h"
#include "platform/base/settings.h"
#include "progress/constants.h"
#include "tests/frontend/mission_menu_support.h"

class CharacterCards : public MissionMenuTest {
 protected:
  // Opens the menu and the player selection screen; runs a frame so the carousel starts.
  void OpenCards() {
    OpenMissionMenu();
    M().OnPlayBtnPressed();
    Frames(1);
  }
  PlayerSelection& Carousel() { return *Get<PlayerSelection>("PlayerSelectionScreen"); }
  CharacterSelection& Card(int number) {
    return *Get<CharacterSelection>("PlayerSelectionScreen/Cards/" + std::to_string(number));
  }
  // Which card objects are shown, as "100000", then "<" and ">" for the shown carousel buttons.
  std::string Shown() {
    std::string out;
    for (const Ref<GameObject>& card : Carousel().Characters) out += On(card);
    if (Carousel().leftBtn->ActiveSelf()) out += "<";
    if (Carousel().rightBtn->ActiveSelf()) out += ">";
    return out;
  }
  // Shows card `number` and runs two frames: the carousel shows it, then it follows the wallet.
  CharacterSelection& ShowCard(int number) {
    Carousel().characterNo = number;
    Frames(2);
    return Card(number);
  }
  // The card's look as "select", "buy" or "buy+lock".
  std::string Look(CharacterSelection& c) {
    if (c.Select->ActiveSelf() && !c.BuyBtn->ActiveSelf() && !c.Locked->ActiveSelf()) return "select";
    if (c.BuyBtn->ActiveSelf() && !c.Select->ActiveSelf()) return c.Locked->ActiveSelf() ? "buy+lock" : "buy";
    return "mixed";
  }
};

TEST_F(CharacterCards, TheCarouselStepsThroughSixCardsAndStopsAtBothEnds) {
  OpenCards();
  EXPECT_EQ(Shown(), "100000>");
  Carousel().leftBtnPressed();
  Frames(1);
  EXPECT_EQ(Carousel().characterNo, 1) << "left on the first card changes nothing";
  Carousel().rightBtnPressed();
  Frames(1);
  EXPECT_EQ(Shown(), "010000<>");
  for (int i = 0; i < 6; ++i) Carousel().rightBtnPressed();
  Frames(1);
  EXPECT_EQ(Carousel().characterNo, 6) << "right on the last card changes nothing";
  EXPECT_EQ(Shown(), "000001<");
}

TEST_F(CharacterCards, AFreshWalletOwnsCardOneAndLocksOnlyWhatItCannotPay) {
  OpenCards();
  for (int n = 1; n <= 6; ++n) {
    CharacterSelection& card = ShowCard(n);
    SCOPED_TRACE(n);
    EXPECT_EQ(card.cash, 100);
    const char* expected = n == 1 ? "select" : card.price > 100 ? "buy+lock" : "buy";
    EXPECT_EQ(Look(card), expected) << "price " << card.price;
  }
}

TEST_F(CharacterCards, BuyingWithExactlyThePriceEmptiesTheWalletAndTheNextCardCannotBeBought) {
  OpenCards();
  CharacterSelection& exact = ShowCard(3);
  ASSERT_EQ(exact.price, 100) << "the scene prices card 3 at the fresh wallet";
  exact.BuyBtnPressed();
  EXPECT_EQ(Settings::GetInt("TotalReward", -1), 0);
  EXPECT_EQ(Settings::GetInt("P3"), 1);
  EXPECT_TRUE(exact.Select->ActiveSelf());
  EXPECT_FALSE(exact.PriceText->ActiveSelf());
  Frames(1);
  EXPECT_EQ(Look(exact), "select");

  CharacterSelection& dear = ShowCard(2);
  EXPECT_EQ(Look(dear), "buy+lock");
  dear.BuyBtnPressed();
  EXPECT_EQ(Settings::GetInt("TotalReward", -1), 0) << "nothing taken";
  EXPECT_FALSE(Settings::HasKey("P2"));
  Frames(1);
  EXPECT_EQ(Look(dear), "buy+lock");
}

TEST_F(CharacterCards, SelectingAnOwnedCardRecordsItAndMovesOnToTheMissions) {
  OpenCards();
  CharacterSelection& card = ShowCard(2);
  card.BuyBtnPressed();
  card.SelectPressed();
  EXPECT_EQ(Constants::selectedCharacter, card.PlayerIndex);
  EXPECT_EQ(card.PlayerIndex, 1);
  EXPECT_EQ(Screens(), "0010");
}

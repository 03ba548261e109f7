// The player list and the keyboard name entry: the keys a name takes, the names the list refuses,
// deleting and renaming profiles (each change reaches the store at once), and which selection
// Cancel, Escape and the back button leave.

#include "ScreensTestKit.h"

using namespace vantero;
using namespace vantero::screenstest;

namespace {

constexpr int KeyF1 = 0x70;
constexpr int KeyF2 = 0x71;
constexpr int KeyPad1 = 0x61;

} // namespace

TEST_F(ScreensTest, KeyboardNameEntryKeys)
{
	MakeMenuManager();
	TGNewPlayer &entry = Menu().GetNewPlayer();
	ASSERT_TRUE(entry.Visible);
	struct TCase {
		const char *What;
		std::vector<int> Keys;
		uint8_t Shift;
		std::u16string Expected;
	};
	const std::vector<TCase> cases = {
		{"letters in lower case, a blank and a digit", {'A', 'B', ' ', '1'}, 0, u"ab 1"},
		{"a thirteenth character is ignored", std::vector<int>(13, 'Q'), 0, std::u16string(12, u'q')},
		{"backspace on an empty name", {KeyBackspaceCode, KeyBackspaceCode, 'X'}, 0, u"x"},
		{"backspace removes the last", {'A', 'B', KeyBackspaceCode}, 0, u"a"},
		{"the number pad types digits", {KeyPad1, 0x60}, 0, u"10"},
		{"function keys and punctuation type nothing", {KeyF1, 0x7A, 0xBE, 0x6B}, 0, u""},
		{"shift still types lower case", {'A'}, ShiftBit, u"a"},
		{"shortcuts with ctrl or alt type nothing", {'A', 'S'}, CtrlBit, u""},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		entry.Name.clear();
		for (const int key : c.Keys)
			Manager->KeyDown(key, c.Shift);
		EXPECT_EQ(entry.Name, c.Expected);
		EXPECT_TRUE(entry.Visible);
	}
}

TEST_F(ScreensTest, RefusedNamesKeepTheEntryOpenAndChangeNothing)
{
	StoreProfiles({u"anna", u"bob"});
	MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	struct TCase {
		const char *What;
		int Profiles;
		std::u16string Name;
		bool Accepted;
	};
	const std::vector<TCase> cases = {
		{"an empty name", 2, u"", false},
		{"a name in use", 2, u"bob", false},
		{"names compare exactly", 2, u"Bob", true},
		{"an eighth profile", 7, u"hugo", false},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		for (int i = 3; i <= 7; ++i) {
			Manager->GetPlayer(i).Empty = i > c.Profiles;
			Manager->GetPlayer(i).Name = i > c.Profiles ? u"" : u"p" + std::u16string(1, char16_t(u'0' + i));
		}
		Manager->SetPlayerIdx(1);
		Manager->Checkpoint();
		const std::vector<std::u16string> before = Names();
		menu.CreatePlayer();
		menu.GetNewPlayer().Name = c.Name;
		Click(menu.GetNewPlayer(), "bt_ok");
		EXPECT_EQ(menu.GetNewPlayer().Visible, !c.Accepted);
		EXPECT_EQ(menu.GetGreetings().Visible, c.Accepted);
		if (c.Accepted) {
			EXPECT_EQ(Manager->GetPlayer(c.Profiles + 1).Name, c.Name);
			EXPECT_EQ(Manager->CurrentPlayerIndex(), c.Profiles + 1);
		} else {
			EXPECT_EQ(Names(), before);
			EXPECT_EQ(Manager->CurrentPlayerIndex(), 1);
		}
		EXPECT_EQ(StoredNames(), Names());
		menu.OnGreetingsOk();
		menu.OnNewPlayerCancel();
		menu.OnPlayAsClose();
	}
	// With seven profiles New does nothing.
	Click(menu, "bt_player");
	Click(menu.GetPlayAs(), "bt_new");
	EXPECT_FALSE(menu.GetNewPlayer().Visible);
	EXPECT_TRUE(menu.GetPlayAs().Visible);
}

TEST_F(ScreensTest, DeletingMovesLaterProfilesUpAndReachesTheStore)
{
	StoreProfiles({u"a", u"b", u"c", u"d"});
	TManager &m = MakeMenuManager();
	m.GetPlayer(3).Level = 5; // follows its profile up a slot
	m.SetPlayerIdx(2);
	TGMainMenuScreen &menu = Menu();
	TGPlayAs &list = menu.GetPlayAs();
	Click(menu, "bt_player");
	EXPECT_TRUE(list.Slot(2).Checked);

	Click(list, "bt_delete");
	ASSERT_TRUE(list.GetConfirmDelete().Visible);
	Click(list.GetConfirmDelete(), "bt_no"); // asked first: no keeps everything
	EXPECT_EQ(Names()[1], u"b");

	Click(list, "bt_delete");
	Click(list.GetConfirmDelete(), "bt_yes");
	EXPECT_FALSE(list.GetConfirmDelete().Visible);
	const std::vector<std::u16string> expected = {u"a", u"c", u"d", u"", u"", u"", u""};
	EXPECT_EQ(Names(), expected);
	EXPECT_EQ(m.GetPlayer(2).Level, 5);
	EXPECT_EQ(m.CurrentPlayerIndex(), 1);
	EXPECT_TRUE(list.Slot(1).Checked);
	EXPECT_FALSE(list.Slot(2).Checked);
	int current = -1;
	EXPECT_EQ(StoredNames(&current), expected);
	EXPECT_EQ(current, 1);

	// Cancel after a deletion does not bring anything back; deleting the rest leaves the guest.
	for (int i = 0; i < 3; ++i) {
		Click(list, "bt_delete");
		Click(list.GetConfirmDelete(), "bt_yes");
		EXPECT_EQ(StoredNames(), Names()); // also when the current slot stays the same
	}
	Click(list, "bt_cancel");
	EXPECT_EQ(m.CurrentPlayerIndex(), 0);
	EXPECT_EQ(StoredNames(&current), std::vector<std::u16string>(7));
	EXPECT_EQ(current, 0);
	// The guest cannot be deleted.
	Click(menu, "bt_player"); // asks for a name at once
	EXPECT_TRUE(menu.GetNewPlayer().Visible);
	menu.GetPlayAs().OnDeleteClick();
	EXPECT_FALSE(list.GetConfirmDelete().Visible);
}

TEST_F(ScreensTest, RenamingReachesTheStoreAndRefusesANameInUse)
{
	StoreProfiles({u"anna", u"bob"});
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	Click(menu, "bt_player");
	Type({KeyF2});
	TGNewPlayer &entry = menu.GetNewPlayer();
	ASSERT_TRUE(entry.Visible);
	EXPECT_FALSE(menu.GetPlayAs().Visible);
	EXPECT_EQ(entry.Name, u"anna"); // the entry starts from the name

	entry.Name = u"bob";
	Click(entry, "bt_ok");
	EXPECT_TRUE(entry.Visible);
	entry.Name = u"";
	Click(entry, "bt_ok");
	EXPECT_TRUE(entry.Visible);
	EXPECT_EQ(StoredNames()[0], u"anna");

	entry.Name = u"anna";
	Type({KeyBackspace, 'E'});
	Click(entry, "bt_ok");
	EXPECT_FALSE(entry.Visible);
	EXPECT_FALSE(menu.GetGreetings().Visible); // no welcome for a new name
	EXPECT_TRUE(menu.GetPlayAs().Visible);
	EXPECT_EQ(m.GetPlayer(1).Name, u"anne");
	EXPECT_EQ(StoredNames()[0], u"anne");
	EXPECT_EQ(m.CurrentPlayerIndex(), 1);

	// Keeping the own name is no conflict; a double click on another slot renames nothing.
	menu.GetPlayAs().Slot(2).OnDblClick(menu.GetPlayAs().Slot(2));
	EXPECT_FALSE(entry.Visible);
	menu.GetPlayAs().Slot(1).OnDblClick(menu.GetPlayAs().Slot(1));
	ASSERT_TRUE(entry.Visible);
	Click(entry, "bt_ok");
	EXPECT_FALSE(entry.Visible);
	EXPECT_EQ(m.GetPlayer(1).Name, u"anne");
	// Cancel goes back to the list unchanged.
	Type({KeyF2, 'X', KeyEscape});
	EXPECT_TRUE(menu.GetPlayAs().Visible);
	EXPECT_EQ(m.GetPlayer(1).Name, u"anne");
}

TEST_F(ScreensTest, CancelRestoresTheSelectionEscapeAndBackKeepIt)
{
	StoreProfiles({u"a", u"b", u"c"});
	TManager &m = MakeMenuManager();
	TGMainMenuScreen &menu = Menu();
	TGPlayAs &list = menu.GetPlayAs();
	struct TCase {
		const char *What;
		std::function<void()> Close;
		int Expected;
	};
	const std::vector<TCase> cases = {
		{"cancel", [&] { Click(list, "bt_cancel"); }, 1},
		{"ok", [&] { Click(list, "bt_ok"); }, 3},
		{"escape", [&] { Type({KeyEscape}); }, 3},
		{"back", [&] { list.Back(); }, 3},
	};
	for (const TCase &c : cases) {
		SCOPED_TRACE(c.What);
		m.SetPlayerIdx(1);
		Click(menu, "bt_player");
		Click(list, "bt_slot5"); // an empty slot changes nothing
		EXPECT_EQ(m.CurrentPlayerIndex(), 1);
		Click(list, "bt_slot3");
		EXPECT_EQ(m.CurrentPlayerIndex(), 3);
		EXPECT_FALSE(list.Slot(1).Checked);
		c.Close();
		EXPECT_FALSE(list.Visible);
		EXPECT_EQ(m.CurrentPlayerIndex(), c.Expected);
	}
}

TEST_F(ScreensTest, AFocusedSlotNamesItsMonumentAndAMissingOneFails)
{
	StoreProfiles({u"anna"});
	TManager &m = MakeMenuManager();
	TGPlayAs &list = Menu().GetPlayAs();
	Click(Menu(), "bt_player");
	// Progress by level; outside 1..7 there is none.
	const std::vector<std::pair<int, std::u16string>> progress = {
		{1, u"0%"}, {4, u"45%"}, {7, u"90%"}, {0, u""}, {8, u""}};
	for (const auto &[level, text] : progress)
		EXPECT_EQ(TGPlayerSlot::LevelProgress(level), text);
	list.Slot(1).SetFocused(true);
	m.GetPlayer(1).Level = 3;
	EXPECT_NO_THROW(Frame(0.01));
	m.GetPlayer(1).Level = 9;
	EXPECT_THROW(Frame(0.01), EGameError);
	ErrorRaised = false;
}

// The seventh profile deleted: its slot is empty although the stored record keeps the old name, and
// resting on it shows nothing of the deleted player.
TEST_F(ScreensTest, ADeletedSeventhProfileLeavesAnEmptySlot)
{
	StoreProfiles({u"a", u"b", u"c", u"d", u"e", u"f", u"g"});
	TManager &m = MakeMenuManager();
	m.SetPlayerIdx(7);
	TGPlayAs &list = Menu().GetPlayAs();
	Click(Menu(), "bt_player");
	Click(list, "bt_delete");
	Click(list.GetConfirmDelete(), "bt_yes");
	EXPECT_TRUE(m.GetPlayer(7).Empty);
	EXPECT_TRUE(list.Slot(7).CannotFocus());
	// Drawing the deleted player's monument would fail on a level without a name.
	m.GetPlayer(7).Level = 9;
	list.Slot(7).SetFocused(true);
	EXPECT_NO_THROW(Frame(0.01));
	ErrorRaised = false;
}

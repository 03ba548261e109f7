/*
 * Lets the player pick, create, rename and delete profiles, with one TGPlayerSlot per profile
 * stacked above the New, Delete, OK and Cancel buttons. A slot draws its profile's name and, while
 * focused, a parchment with the monument's name, the progress and the adventure number. Choosing a
 * slot goes through Manager.SetPlayerIdx, and DoShow records PreviousPlayer so that Cancel can
 * return to it. Names are not typed here: New and rename raise OnNewRequest and OnRenameRequest,
 * and the owner answers with AddPlayer or RenamePlayer. Each change to the profiles ends with
 * Manager.Checkpoint.
 */
#include "screens/UGPlayAs.h"

#include "config/UConfig.h"
#include "config/UConfigKeys.h"
#include "config/UUtils.h"
#include "game/IManager.h"
#include "game/UPlayer.h"
#include "render/UFontText.h"
#include "scene/UBlink.h"
#include "screens/UGConfirmDelete.h"
#include "screens/UScreenDrawing.h"
#include "text/UTextConvert.h"

namespace vantero {

namespace {

// Width of a slot picture: names are centred in it.
constexpr int SlotWidth = 298;
// Key code of F2, which renames the current profile.
constexpr int KeyRename = 0x71;

// Draws the element shifted down by DY, then Suffix in the element's font right after the end of
// its last line (a blank between them).
void DrawElementWithSuffix(const TXMLTextType &element, double dy, const std::u16string &suffix)
{
	// A fresh cache each call, so the element is laid out again on every frame.
	TFontCache cache;
	TTextBounds bounds;
	DrawTextElement(cache, element, bounds, 0, dy);
	if (!cache.Font)
		return;
	// Without lines the suffix starts at the left of the bounds on StartY. Otherwise it follows
	// the end of the last line.
	double x = bounds.Left;
	double y = cache.StartY;
	if (!cache.Lines.empty()) {
		const TTextLine &line = cache.Lines.back();
		x = line.X + cache.Font->TextWidth(line.Text);
		y = line.Y;
	}
	cache.Font->DrawText(u" " + suffix, x, y);
}

} // namespace

// --- TGPlayerSlot ---

TGPlayerSlot::TGPlayerSlot(IManager &Manager, int SlotIndex) : SlotIndex(SlotIndex), Manager(Manager)
{
	SpriteOnHover = "ui/PlayAs/Select" + TwoDigits(SlotIndex);
	SpriteOffHover = "ui/PlayAs/select_sel";
	SetSpriteOff("ui/PlayAs/select_empty");
	SetSpriteOn("ui/PlayAs/Select" + TwoDigits(SlotIndex));
	SetChecked(false);
}

TPlayer &TGPlayerSlot::Profile() const
{
	return ProfileOf(Manager.GetPlayer(SlotIndex));
}

bool TGPlayerSlot::CannotFocus() const
{
	// A slot whose profile is empty or has no name cannot take focus.
	return TGToggleButton::CannotFocus() || Profile().Empty || Profile().Name.empty();
}

TXMLTextType &TGPlayerSlot::GetLevelName(int Monument)
{
	return GetTextById(Config->LevelNameText(), Monument, "TGPlayerSlot.GetLevelName");
}

std::u16string TGPlayerSlot::LevelProgress(int Level)
{
	// 15% for each level reached past the first: level 1 gives "0%" and level 7 gives "90%".
	// Outside 1..7 the suffix is empty, so only the blank is drawn.
	if (Level < 1 || Level > 7)
		return u"";
	return Utf8ToUtf16(std::to_string(15 * (Level - 1)) + "%");
}

void TGPlayerSlot::AfterRender()
{
	TGToggleButton::AfterRender();
	const TPlayer &profile = Profile();
	const double x = RoundHalfEven(CurrentKey.X);
	const double y = RoundHalfEven(CurrentKey.Y);
	if (!profile.Empty) {
		TFont &font = GetSharedFont("font03");
		// The name is centred in SlotWidth, 2 px below the slot's top.
		font.DrawText(profile.Name, x + (SlotWidth - font.TextWidth(profile.Name)) / 2, RoundHalfEven(CurrentKey.Y + 2));
	}
	// A deleted profile keeps its stale name: the slot, not the name, says whether it is taken.
	if (!Focused || profile.Empty || profile.Name.empty())
		return;
	DrawPicture("ui/playas/statparch", ConfigInteger("PlayAsStatParchX"),
		CurrentKey.Y - 25 + ConfigInteger("PlayAsStatParchY"));
	// A profile whose level lies outside 1..7 shows its monument without a progress.
	DrawElementWithSuffix(GetLevelName(profile.Level), y, LevelProgress(profile.SubLevel));
	// Pass counts from 0, so the first adventure shows 1.
	DrawElementWithSuffix(Config->AdventureText(), y, Utf8ToUtf16(std::to_string(profile.Pass + 1)));
}

// --- TGPlayAs ---

TGPlayAs::TGPlayAs(IManager &Manager) : TGDialog(Manager, "ui/PlayAs/PlayAs")
{
	AddButton("bt_cancel", 187, 432, "ui/Options/BtCancel").OnClick = [this](TGWidget &) { OnCancelClick(); };
	AddButton("bt_new", 64, 372, "ui/PlayAs/BtNew").OnClick = [this](TGWidget &) { OnNewClick(); };
	AddButton("bt_delete", 187, 372, "ui/PlayAs/BtDelete").OnClick = [this](TGWidget &) { OnDeleteClick(); };
	AddButton("bt_ok", 64, 432, "ui/Options/BtOk").OnClick = [this](TGWidget &) { OnOkClick(); };
	// The slots are stacked 25 px apart: slot 3 sits at Top + 162. A double click asks for a
	// rename.
	for (int i = 1; i <= ProfileSlotCount; ++i) {
		TGPlayerSlot &slot = AddChild<TGPlayerSlot>(Manager, i);
		slot.Name = "bt_slot" + std::to_string(i);
		TKey &key = slot.AddKey(false, 0);
		key.X = Left + 43;
		key.Y = Top + 112 + 25 * (i - 1);
		slot.OnClick = [this](TGWidget &sender) { OnSlotClick(&sender); };
		slot.OnDblClick = [this](TGWidget &sender) { OnRenameClick(&sender); };
		Slots[static_cast<size_t>(i - 1)] = &slot;
	}
	PreviousPlayer = 0;
	// With no sender this only unchecks every slot but the current one.
	OnSlotClick(nullptr);
	AddBlinks(*this, "play_as");
	ConfirmDelete = &AddChild<TGConfirmDelete>(Manager);
	ConfirmDelete->SetOnYes([this](TGWidget &) { OnDeleteConfirmed(); });
	ConfirmDelete->SetOnNo([this](TGWidget &) { OnDeleteRefused(); });
	// Stays hidden until Delete is pressed with a current profile.
	ConfirmDelete->SetVisible(false);
}

TPlayer &TGPlayAs::Profile(int I) const
{
	return ProfileOf(Manager.GetPlayer(I));
}

bool TGPlayAs::AddPlayer(const std::u16string &Name)
{
	if (Name.empty())
		return false;
	// Slots are walked in order. A taken slot with the same name refuses. The first empty slot is
	// reset, named, made current and checked, and then the profiles are checkpointed.
	for (int i = 1; i <= ProfileSlotCount; ++i) {
		TPlayer &profile = Profile(i);
		// A name in use refuses, also behind an empty slot (a stale name never stays unique there).
		if (!profile.Empty && profile.Name == Name)
			return false;
		if (!profile.Empty)
			continue;
		profile.Reset();
		profile.Empty = false;
		profile.Name = Name;
		// Now that the slot is no longer empty, OnSlotClick makes it the current player.
		OnSlotClick(&Slot(i));
		Slot(i).SetChecked(true);
		Manager.Checkpoint();
		return true;
	}
	return false;
}

void TGPlayAs::OnSlotClick(TGWidget *Sender)
{
	const int current = Manager.CurrentPlayerIndex();
	auto *const slot = dynamic_cast<TGPlayerSlot *>(Sender);
	// A click on the current slot is checked again, so it stays checked. Only a slot whose profile
	// is not empty becomes current.
	if (slot != nullptr && slot->SlotIndex == current)
		slot->SetChecked(true);
	if (slot != nullptr && !Profile(slot->SlotIndex).Empty)
		Manager.SetPlayerIdx(slot->SlotIndex);
	UncheckOthers();
}

void TGPlayAs::UncheckOthers()
{
	const int current = Manager.CurrentPlayerIndex();
	for (int i = 1; i <= ProfileSlotCount; ++i)
		if (i != current)
			Slot(i).SetChecked(false);
}

bool TGPlayAs::HasFreeSlot()
{
	for (int i = 1; i <= ProfileSlotCount; ++i)
		if (Profile(i).Empty)
			return true;
	return false;
}

bool TGPlayAs::RenamePlayer(const std::u16string &Name)
{
	const int current = Manager.CurrentPlayerIndex();
	// Needs a current profile and a name that is not empty. The current profile's own name may be
	// given again, but the name of another taken slot refuses.
	if (current < 1 || Name.empty())
		return false;
	for (int i = 1; i <= ProfileSlotCount; ++i)
		if (i != current && !Profile(i).Empty && Profile(i).Name == Name)
			return false;
	Profile(current).Name = Name;
	Manager.Checkpoint();
	return true;
}

void TGPlayAs::OnRenameClick(TGWidget *Sender)
{
	const int current = Manager.CurrentPlayerIndex();
	auto *const slot = dynamic_cast<TGPlayerSlot *>(Sender);
	// Only the current slot renames. F2 passes no slot and renames the current profile.
	if (current < 1 || (slot != nullptr && slot->SlotIndex != current))
		return;
	CallEvent<TGWidget>(OnRenameRequest, *this);
}

void TGPlayAs::OnKeyMessage(TGMessage &Message)
{
	TGDialog::OnKeyMessage(Message);
	// F2 renames only with no modifier held.
	if (Message.Data == KeyRename && Message.Shift == 0)
		OnRenameClick(nullptr);
}

void TGPlayAs::OnNewClick()
{
	if (HasFreeSlot())
		CallEvent<TGWidget>(OnNewRequest, *this);
}

void TGPlayAs::OnDeleteClick()
{
	if (Manager.CurrentPlayerIndex() >= 1)
		ConfirmDelete->SetVisible(true);
}

void TGPlayAs::OnDeleteRefused()
{
	ConfirmDelete->SetVisible(false);
}

void TGPlayAs::OnDeleteConfirmed()
{
	ConfirmDelete->SetVisible(false);
	const int current = Manager.CurrentPlayerIndex();
	if (current < 1)
		return;
	PreviousPlayer = 0;
	// Later profiles move up one slot: deleting slot 2 copies 3 into 2, 4 into 3 and so on, and
	// then the last slot is marked empty.
	for (int i = current; i < ProfileSlotCount; ++i)
		Profile(i + 1).AssignTo(Profile(i));
	Profile(ProfileSlotCount).Empty = true;
	bool found = false;
	// The first taken slot becomes current. With none left the player index becomes 0.
	for (int i = 1; i <= ProfileSlotCount && !found; ++i) {
		if (Profile(i).Empty)
			continue;
		found = true;
		// The slot that held the deleted profile may be this one: make it current first.
		Manager.SetPlayerIdx(i);
		OnSlotClick(&Slot(i));
		Slot(i).SetChecked(true);
	}
	if (!found) {
		Manager.SetPlayerIdx(0);
		OnSlotClick(nullptr);
	}
	Manager.Checkpoint();
}

void TGPlayAs::OnOkClick()
{
	CallEvent<TGWidget>(OnOk, *this);
}

void TGPlayAs::OnCancelClick()
{
	// Cancel returns to the profile that was current when the dialog was shown. A deletion resets
	// PreviousPlayer, so nothing is restored after one.
	if (PreviousPlayer > 0)
		OnSlotClick(&Slot(PreviousPlayer));
	CallEvent<TGWidget>(OnCancel, *this);
}

void TGPlayAs::EscapePressed()
{
	// Escape raises OnCancel directly, without the restore that Cancel performs.
	CallEvent<TGWidget>(OnCancel, *this);
}

void TGPlayAs::Back()
{
	// An open confirmation takes Back first.
	if (ConfirmDelete->Visible)
		ConfirmDelete->Back();
	else
		CallEvent<TGWidget>(OnCancel, *this);
}

void TGPlayAs::DoShow()
{
	TGDialog::DoShow();
	PreviousPlayer = Manager.CurrentPlayerIndex();
	// With no current profile the dialog asks for a new one at once, provided a slot is free.
	if (PreviousPlayer == 0)
		OnNewClick();
	else if (PreviousPlayer > 0) {
		Slot(PreviousPlayer).SetChecked(true);
		OnSlotClick(&Slot(PreviousPlayer));
	}
	ConfirmDelete->SetVisible(false);
}

void TGPlayAs::BeforeRender()
{
	TGDialog::BeforeRender();
	// Refreshed every frame: empty slots are disabled and show the empty picture when not hovered.
	for (int i = 1; i <= ProfileSlotCount; ++i) {
		TGPlayerSlot &slot = Slot(i);
		const bool empty = Profile(i).Empty;
		slot.Disabled = empty;
		slot.SpriteOffHover = empty ? "ui/PlayAs/select_empty" : "ui/PlayAs/select_sel";
		slot.UpdateLook();
	}
}

void TGPlayAs::AfterRender()
{
	TGDialog::AfterRender();
	TTextBounds bounds;
	DrawTextElement(TextCache, Config->PlayAsText(), bounds, 0, 0);
}

} // namespace vantero

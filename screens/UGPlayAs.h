#pragma once
// The player list: seven profile slots, New, Delete (asked first), OK and Cancel. A hidden child
// of the main menu. Named profiles fill the slots from 1 up without gaps, their names are unique
// and never empty; the guest (0) is current only while every slot is empty.

#include "render/UFontLayout.h"
#include "scene/UGButton.h"
#include "scene/UGDialog.h"

#include <array>
#include <string>

namespace vantero {

class TGConfirmDelete;
class TPlayer;
class TXMLTextType;

// Number of named profile slots.
constexpr int ProfileSlotCount = 7;

// One profile slot of the list: a toggle button that is on for the current player and shows the
// profile's name, and its progress while it has the focus.
class TGPlayerSlot : public TGToggleButton {
public:
	// The slot's pictures ("ui/PlayAs/Select" + two digits when on), unchecked.
	TGPlayerSlot(IManager &Manager, int SlotIndex);
	std::string GetTypeName() const override { return "TGPlayerSlot"; }
	// Also when the slot's profile has no name.
	bool CannotFocus() const override;
	// The name; with the focus, the parchment with the monument, the progress and the pass.
	void AfterRender() override;

	// The first "LevelNameText" whose Id is Monument ("TGPlayerSlot.GetLevelName" when none).
	static TXMLTextType &GetLevelName(int Monument);
	// The progress shown for a current level: "0%" .. "90%" for levels 1..7, "" outside.
	static std::u16string LevelProgress(int Level);

public:
	// Which profile the slot shows (1..7).
	const int SlotIndex;

private:
	// The slot's profile.
	TPlayer &Profile() const;

	IManager &Manager;
};

class TGPlayAs : public TGDialog {
public:
	// Picture, Cancel, New, Delete, OK, the seven slots, the blinks of "play_as", the hidden delete question.
	explicit TGPlayAs(IManager &Manager);
	std::string GetTypeName() const override { return "TGPlayAs"; }

	// Creates a profile named Name in the first empty slot and makes it current; false (and no
	// change) for an empty name, a name in use or no empty slot. The store is brought up to date.
	bool AddPlayer(const std::u16string &Name);
	// The OnClick of every slot: the clicked profile becomes current (an empty one changes nothing).
	void OnSlotClick(TGWidget *Sender);
	// Every slot but the current player's is unchecked.
	void UncheckOthers();
	// Whether any of the seven slots is empty.
	bool HasFreeSlot();
	// Gives the current profile the name Name; false (and no change) without a current profile,
	// for an empty name or one another profile uses. The store is brought up to date.
	bool RenamePlayer(const std::u16string &Name);
	// A double click on a slot (or F2): asks the owner to rename the current profile.
	void OnRenameClick(TGWidget *Sender);

	// The buttons.
	void OnNewClick();
	void OnDeleteClick();
	void OnOkClick();
	void OnCancelClick();
	// The answers of the delete question.
	void OnDeleteConfirmed();
	void OnDeleteRefused();

	// Remembers the current player; asks for a new one at once when the guest is current.
	void DoShow() override;
	// Shades the screen; the slots of empty profiles are disabled.
	void BeforeRender() override;
	// Draws "PlayAsText".
	void AfterRender() override;
	// The delete question answers when it is open, otherwise Cancel without restoring the selection.
	void Back() override;

	// Slot I (1..7).
	TGPlayerSlot &Slot(int I) const { return *Slots.at(static_cast<size_t>(I - 1)); }
	// The delete question.
	TGConfirmDelete &GetConfirmDelete() const { return *ConfirmDelete; }

public:
	// The current player index when the list was opened; 0 after a deletion.
	int PreviousPlayer = 0;
	// Asks the owner to start creating a player.
	TNotifyEvent<TGWidget> OnNewRequest;
	// Asks the owner to rename the current player.
	TNotifyEvent<TGWidget> OnRenameRequest;
	// The list is closed with OK or with Cancel.
	TNotifyEvent<TGWidget> OnOk;
	TNotifyEvent<TGWidget> OnCancel;

protected:
	// Focus navigation and Escape, then F2 renames.
	void OnKeyMessage(TGMessage &Message) override;
	// Escape: OnCancel without restoring the selection.
	void EscapePressed() override;

private:
	// The profile of slot I.
	TPlayer &Profile(int I) const;

	// The slots and the delete question (owned by the child list).
	std::array<TGPlayerSlot *, ProfileSlotCount> Slots{};
	TGConfirmDelete *ConfirmDelete = nullptr;
	// Layout of "PlayAsText".
	TFontCache TextCache;
};

} // namespace vantero

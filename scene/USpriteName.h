#pragma once
// The name of a key's sprite. Every distinct name is kept once for the whole program (the game has
// only so many pictures), so a name is a pointer to its one copy: copying it, which every new key of
// a timeline does, copies the pointer, and two names are equal when they point to the same copy.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace vantero {

class TSpriteName {
public:
	// The empty name.
	TSpriteName() = default;
	// The kept copy of name (kept now if it is new).
	TSpriteName(const std::string &name);
	TSpriteName(const char *name);

	// The name's text.
	const std::string &str() const { return *Text; }
	operator const std::string &() const { return *Text; }
	// Whether the name is empty.
	bool empty() const { return Text->empty(); }
	// Number of characters.
	size_t size() const { return Text->size(); }

	// Same text (the same kept copy).
	friend bool operator==(const TSpriteName &a, const TSpriteName &b) { return a.Text == b.Text; }
	// Same text as a plain string.
	friend bool operator==(const TSpriteName &a, const std::string &b) { return *a.Text == b; }
	friend bool operator==(const TSpriteName &a, const char *b) { return *a.Text == b; }
	// Writes the text.
	friend std::ostream &operator<<(std::ostream &out, const TSpriteName &name);

private:
	// The text every empty name shares (made on first use, so that a name made before main has it).
	static const std::string &EmptyText();

	// The kept copy of the text (never freed while the program runs).
	const std::string *Text = &EmptyText();
};

} // namespace vantero

#include "scene/USpriteName.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace vantero {

namespace {

// The kept names: a set's elements keep their address as others are added. Names are kept from any
// thread (the loading thread builds screens too).
struct TKeptNames {
	std::mutex Lock;
	std::unordered_set<std::string> Names;
};

TKeptNames &KeptNames()
{
	static TKeptNames kept;
	return kept;
}

const std::string *Keep(const std::string &name)
{
	TKeptNames &kept = KeptNames();
	const std::lock_guard<std::mutex> lock(kept.Lock);
	return &*kept.Names.insert(name).first;
}

} // namespace

const std::string &TSpriteName::EmptyText()
{
	static const std::string empty;
	return empty;
}

TSpriteName::TSpriteName(const std::string &name) : Text(name.empty() ? &EmptyText() : Keep(name))
{
}

TSpriteName::TSpriteName(const char *name) : TSpriteName(std::string(name != nullptr ? name : ""))
{
}

std::ostream &operator<<(std::ostream &out, const TSpriteName &name)
{
	return out << name.str();
}

} // namespace vantero

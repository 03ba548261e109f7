/*
 * Turns Sound elements into TSoundCatalogueEntry records. LoadSoundCatalogue reads a file's bytes
 * and passes them to ParseSoundCatalogue. That function wraps them in a root, parses them with
 * pugixml, rejects anything other than Sound elements that carry Src, and hands each one to
 * ReadSoundElement. ReadSoundElement converts the attributes and names the entry through
 * SoundNameFromSrc; the engine also calls it directly on configuration nodes, where none of the
 * parse checks apply.
 */
#include "audio/USoundCatalogue.h"

#include "config/UConfigKeys.h"
#include "config/UUtils.h"

#include <pugixml.hpp>

#include <fstream>
#include <optional>
#include <sstream>

namespace vantero {

namespace {

// The attribute text as a decimal integer; the conversion error of the platform otherwise.
int StrToInt(const std::string &text)
{
	// An empty result from ParseInteger becomes the error quoting the text; there is no default
	// value.
	const std::optional<int> value = ParseInteger(text);
	if (!value)
		throw EGameError("\"" + text + "\" is not a valid integer value");
	return *value;
}

} // namespace

std::string SoundNameFromSrc(std::string_view src)
{
	// Walks back one code point at a time: continuation bytes (10xxxxxx) are skipped to reach the
	// lead byte, and a lead byte of 0xF0 or above, a four-byte sequence, counts two units. "a.wav"
	// drops "wav" and "." to give "a"; a code point that would carry the count past four is
	// dropped whole.
	size_t end = src.size();
	int units = 0;
	while (end > 0 && units < 4) {
		size_t start = end - 1;
		while (start > 0 && (static_cast<unsigned char>(src[start]) & 0xC0) == 0x80)
			--start;
		units += (static_cast<unsigned char>(src[start]) >= 0xF0) ? 2 : 1;
		end = start;
	}
	// A Src shorter than four units yields empty, and so does one of exactly four, since end is
	// then 0.
	return units < 4 ? std::string() : std::string(src.substr(0, end));
}

TSoundCatalogueEntry ReadSoundElement(const pugi::xml_node &node)
{
	TSoundCatalogueEntry entry;
	if (const pugi::xml_attribute poly = node.attribute("Polyphony")) {
		// Zero passes this check; the engine then loads no sample for the entry, because it
		// requires at least one voice.
		entry.Polyphony = StrToInt(poly.value());
		if (entry.Polyphony < 0)
			throw EGameError("Range check error");
	}
	if (const pugi::xml_attribute vol = node.attribute("Vol"))
		entry.Vol = ConfigStrToFloat(vol.value());
	if (const pugi::xml_attribute music = node.attribute("IsMusic"))
		entry.IsMusic = StrToInt(music.value()) != 0;
	entry.Src = node.attribute("Src").value();
	entry.Name = SoundNameFromSrc(entry.Src);
	return entry;
}

std::vector<TSoundCatalogueEntry> ParseSoundCatalogue(std::string_view fragment)
{
	// The file is included into the root element's content, so give it a root to parse.
	std::string wrapped = "<Catalogue>";
	wrapped.append(fragment);
	wrapped += "</Catalogue>";

	pugi::xml_document document;
	// Declarations and processing instructions are kept as nodes so the loop below can reject them
	// instead of having them silently dropped.
	const pugi::xml_parse_result parsed = document.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_pi);
	// Subtracting 11, the length of "<Catalogue>", makes the reported offset point into the
	// caller's fragment.
	if (!parsed)
		throw EGameError(std::string("Sound catalogue: ") + parsed.description() + " at offset " +
		                 std::to_string(parsed.offset - 11));

	std::vector<TSoundCatalogueEntry> entries;
	for (const pugi::xml_node node : document.child("Catalogue").children()) {
		if (node.type() == pugi::node_declaration || node.type() == pugi::node_pi)
			throw EGameError("Sound catalogue: the included file must not have an XML declaration");
		if (node.type() != pugi::node_element)
			continue;
		if (std::string_view(node.name()) != "Sound")
			throw EGameError(std::string("Sound catalogue: unexpected element \"") + node.name() + "\"");
		const pugi::xml_attribute src = node.attribute("Src");
		if (!src)
			throw EGameError("Sound catalogue: a Sound element has no Src");
		TSoundCatalogueEntry entry = ReadSoundElement(node);
		entries.push_back(std::move(entry));
	}
	return entries;
}

std::vector<TSoundCatalogueEntry> LoadSoundCatalogue(const std::string &path)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		throw EGameError("Sound catalogue: cannot read \"" + path + "\"");
	std::ostringstream text;
	text << file.rdbuf();
	return ParseSoundCatalogue(text.str());
}

} // namespace vantero

#pragma once
// Random damage to a valid input, as a disk, a crash or a careless edit would do it: bytes changed,
// bits flipped, the end cut off, stretches removed or doubled, and words that mean something to the
// reader (tags, separators, extreme numbers) put in. Deterministic for a seeded generator.

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vantero::mutation {

// A copy of Original with one to four edits; Words are the reader's own tokens, inserted or
// written over the text.
inline std::string Mutated(std::string_view original, std::mt19937 &random, const std::vector<std::string> &words = {})
{
	std::string bytes(original);
	auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
	const int edits = 1 + static_cast<int>(random() % 4);
	for (int e = 0; e < edits; ++e) {
		switch (random() % 7) {
		case 0: // one byte changed
			if (!bytes.empty())
				bytes[pick(bytes.size())] = static_cast<char>(random());
			break;
		case 1: // one bit flipped
			if (!bytes.empty())
				bytes[pick(bytes.size())] ^= static_cast<char>(1u << (random() % 8));
			break;
		case 2: // cut short
			bytes.resize(pick(bytes.size() + 1));
			break;
		case 3: { // a stretch removed
			const size_t at = pick(bytes.size() + 1);
			bytes.erase(at, pick(24));
			break;
		}
		case 4: { // a stretch doubled
			const size_t at = pick(bytes.size() + 1);
			bytes.insert(at, bytes.substr(at, pick(24)));
			break;
		}
		case 5: { // a word inserted
			if (words.empty())
				break;
			bytes.insert(pick(bytes.size() + 1), words[pick(words.size())]);
			break;
		}
		default: { // a word written over the text
			if (words.empty() || bytes.empty())
				break;
			const std::string &word = words[pick(words.size())];
			const size_t at = pick(bytes.size());
			bytes.replace(at, std::min(word.size(), bytes.size() - at), word);
			break;
		}
		}
	}
	return bytes;
}

} // namespace vantero::mutation

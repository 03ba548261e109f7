/*
 * Loads picture folders, packed .gfx files and cached bundles into texture packs keyed by pack id,
 * and keeps the resulting sequences in a pool searched by name. A folder scan pairs each picture
 * with its "_a." alpha companion, then either decodes it into a sequence through LoadPicture or
 * writes it into a .gfx file that ReadGfx later replays through the same LoadPicture. SaveBundle
 * and LoadBundle store and restore one pack, with all its sequences, as a zlib stream in the cache
 * folder. Every change to the sequence list takes a new generation number, which invalidates the
 * name cache that FindSequence keeps. Sequences must be removed before their packs, because
 * sprites hand their rectangles back to the pack when destroyed.
 */
#include "render/USpritePool.h"

#include "config/UConfigKeyParser.h"
#include "config/UConfigKeys.h"
#include "config/UFolders.h"
#include "config/UUtils.h"
#include "platform/PPaths.h"
#include "render/UBundleCache.h"
#include "render/UD3DDevice.h"
#include "render/UGfxFile.h"
#include "render/UGraphicsFile.h"
#include "render/UPictureSet.h"
#include "render/USpriteBundle.h"
#include "render/UValueStream.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cstdio>
#include <filesystem>
#include <new>

namespace vantero {

// Starts null.
TSpritePool *SpritePool = nullptr;

namespace {

// The order decides load order: every png, then every gif, then every jpg.
const char *const Extensions[] = {"png", "gif", "jpg"};

// Pictures whose path ends with one of these names get AlphaKind 0 instead of 2.
const std::array<const char *, 12> AlphaKindZeroNames = {"MainMenu.jpg", "LoadingScreen.jpg", "Mapscreen.jpg",
	"highscores.png", "Help.png", "shutter1.jpg", "ControllerEnterName.jpg", "back.jpg", "fielda.jpg", "fieldb.jpg",
	"fieldc.jpg", "SplashScreen.png"};

// Pictures whose path ends with one of these names are not loaded when VideoMemoryLow is set.
const std::array<const char *, 48> LowVideoMemoryNames = {"prorab02.33.gif", "prorab03.36.gif", "prorab04.53.gif",
	"prorab05.32.gif", "workertravmate.21.gif", "mediccarrying.16.gif", "medicpickingup.15.gif", "medicrun.16.gif",
	"workerwalkwithfood.16.gif", "workerturnwithfood.8.gif", "workertakefood.10.gif", "workereat.92.gif",
	"hawkerwalk.10.gif", "hawkerstand.37.gif", "hawkercallfeeder.32.gif", "girlcharm.24.gif", "girlturn.8.gif",
	"girlwalk.16.gif", "workerrunmad.17.gif", "workerhappy01.36.gif", "workerhappy02.23.gif", "workerhappy03.55.gif",
	"workerhappy04.57.gif", "workerhappy05.48.gif", "workerhappy06.48.gif", "workerbasta01.39.gif", "bug.42.gif",
	"flower.16.gif", "butterfly.33.gif", "fish.24.png", "waterani01.gif", "bstar.30.gif", "fallingstar.16.gif",
	"moon.13.gif", "star.30.gif", "starshine.45.gif", "dust2.51.gif", "dust.30.gif", "snake.22.gif", "flags.60.jpg",
	"wave.png", "bolt.9.gif", "dolphin.19.gif", "eyes.45.gif", "gik.70.gif", "ship.13.gif", "stone.gif",
	"seagull.106.gif"};

template <size_t N>
bool EndsWithAny(std::string_view path, const std::array<const char *, N> &names)
{
	// A case-insensitive suffix test. For example, "Graphics/Menu/MAINMENU.JPG" matches
	// "MainMenu.jpg".
	const std::string lower = LowerCase(path);
	for (const char *name : names) {
		const std::string ending = LowerCase(name);
		if (lower.size() >= ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0)
			return true;
	}
	return false;
}

bool EndsWithNoCase(std::string_view text, std::string_view ending)
{
	return text.size() >= ending.size() && LowerCase(text.substr(text.size() - ending.size())) == LowerCase(ending);
}

} // namespace

std::string SequenceNameFromPath(std::string_view path)
{
	// For example, "Graphics/Workers/WorkerEat.92.gif" becomes "workers/workereat": lower case, at
	// most one prefix removed, and everything from the first dot dropped.
	std::string name = LowerCase(path);
	// Either set's folder: the names are the same in both.
	for (const std::string_view prefix : {std::string_view("graphics/"), std::string_view("graphics@2x/")})
		if (name.compare(0, prefix.size(), prefix) == 0) {
			name.erase(0, prefix.size());
			break;
		}
	const size_t dot = name.find('.');
	if (dot != std::string::npos)
		name.erase(dot);
	return name;
}

bool IsAlphaKindZeroName(std::string_view path)
{
	if (EndsWithAny(path, AlphaKindZeroNames))
		return true;
	// The dense set stores some of the PNG pictures as JPEG: the twin gets the same format.
	constexpr std::string_view Jpeg = ".jpg";
	// For example, "highscores.jpg" matches through its twin "highscores.png", while "fielda.jpg"
	// is listed directly.
	return EndsWithNoCase(path, Jpeg)
		&& EndsWithAny(std::string(path.substr(0, path.size() - Jpeg.size())) + ".png", AlphaKindZeroNames);
}

bool IsLowVideoMemoryName(std::string_view path)
{
	return EndsWithAny(path, LowVideoMemoryNames);
}

std::string GfxFileName(const std::string &folder)
{
	// The folder path is flattened into one file name under the picture folder.
	return PictureFolder() + "/" + FlattenPath(std::string_view(folder)) + ".gfx";
}

std::string BundleFileName(const std::string &packId, bool use16Bit)
{
	// The pack id, picture set tag and texel depth all enter the name, so 16-bit and 32-bit
	// bundles are separate files.
	return CacheFolder() + packId + PictureSetTag() + "." + (use16Bit ? "16" : "32") + ".pak";
}

std::string BundleFileName(const std::string &packId)
{
	// Without a render device, the 32-bit name is used.
	return BundleFileName(packId, RenderDevice != nullptr && RenderDevice->Use16Bit);
}

TSpritePool::~TSpritePool()
{
	Clear();
}

TSequence *TSpritePool::FindSequence(std::string_view name) const
{
	TSequence *found = nullptr;
	{
		std::lock_guard<std::mutex> guard(FoundLock);
		const TSequence *first = Sequences.empty() ? nullptr : Sequences.front().Sequence.get();
		const TSequence *last = Sequences.empty() ? nullptr : Sequences.back().Sequence.get();
		// The cache is keyed by the request exactly as given, and is emptied when the generation,
		// the count, or the first or last sequence differs from when it was filled.
		if (FoundGeneration != FGeneration || FoundCount != Sequences.size() || FoundFirst != first || FoundLast != last) {
			Found.clear();
			FoundGeneration = FGeneration;
			FoundCount = Sequences.size();
			FoundFirst = first;
			FoundLast = last;
		}
		if (auto known = Found.find(name); known != Found.end())
			found = known->second;
		else {
			const std::string wanted = LowerCase(name);
			for (const auto &entry : Sequences) {
				const std::string &candidate = entry.Sequence->Name;
				// The first occurrence of the request inside the name must end exactly at its end.
				const size_t at = candidate.find(wanted);
				if (at != std::string::npos && at + wanted.size() == candidate.size()) {
					found = entry.Sequence.get();
					break;
				}
			}
			// Misses are cached too, as null.
			Found.emplace(std::string(name), found);
		}
	}
	// Called outside the lock, on every miss, including cached ones.
	if (found == nullptr && OnMissingSequence)
		OnMissingSequence(name);
	return found;
}

TSequence &TSpritePool::GetSequence(std::string_view name) const
{
	TSequence *sequence = FindSequence(name);
	if (!sequence)
		RaiseGameError("Sequence '" + std::string(name) + "' not loaded");
	return *sequence;
}

TSequence &TSpritePool::AddSequence(const std::string &packId, std::unique_ptr<TSequence> sequence)
{
	Sequences.push_back(TSequenceEntry{packId, std::move(sequence)});
	Changed();
	// The sequence is owned through its entry's unique_ptr, so the reference stays valid as long
	// as the entry exists.
	return *Sequences.back().Sequence;
}

TTexturePack *TSpritePool::FindPack(std::string_view packId) const
{
	for (const TPackEntry &entry : Packs)
		if (entry.PackId == packId)
			return entry.Pack.get();
	return nullptr;
}

TTexturePack &TSpritePool::GetPack(const std::string &packId, bool systemMemory)
{
	if (TTexturePack *pack = FindPack(packId)) {
		// A pack is created on its first request, and later requests must ask for the same memory
		// kind.
		if (pack->SystemMemory != systemMemory)
			RaiseGameError("TSpritePool.GetPack");
		return *pack;
	}
	Packs.push_back(TPackEntry{packId, std::make_unique<TTexturePack>(systemMemory)});
	return *Packs.back().Pack;
}

void TSpritePool::RemovePack(const std::string &packId)
{
	TResourceLock lock;
	// Sequences go first, because their sprites return rectangles to the packs erased next.
	std::erase_if(Sequences, [&](const TSequenceEntry &entry) { return entry.PackId == packId; });
	std::erase_if(Packs, [&](const TPackEntry &entry) { return entry.PackId == packId; });
	std::erase_if(Sources, [&](const TPackSource &source) { return source.PackId == packId; });
	Changed();
}

void TSpritePool::Clear()
{
	TResourceLock lock;
	Sequences.clear();
	Packs.clear();
	Sources.clear();
	Changed();
}

void TSpritePool::Remember(TPackSource source)
{
	// A source already remembered (by operator==) is not added again.
	if (std::find(Sources.begin(), Sources.end(), source) == Sources.end())
		Sources.push_back(std::move(source));
}

void TSpritePool::Changed()
{
	// One counter for every pool: a pool made where a freed one lived starts a generation of its own.
	static std::atomic<uint64_t> next{1};
	// fetch_add returns the previous value, so the first generation is 1.
	FGeneration = next.fetch_add(1);
}

int TSpritePool::TextureCount() const
{
	int count = 0;
	for (const TPackEntry &entry : Packs)
		count += entry.Pack->TextureCount();
	return count;
}

void TSpritePool::CollectDrawableTextures(std::vector<platform::TBackendTexture *> &textures) const
{
	// Only packs not in system memory contribute, and missing textures are skipped. The vector is
	// appended to, not cleared.
	for (const TPackEntry &entry : Packs)
		if (!entry.Pack->SystemMemory)
			for (const TTexturePack::TTextureEntry &texture : entry.Pack->Textures)
				if (texture.Texture)
					textures.push_back(texture.Texture.get());
}

std::unique_ptr<TGraphicsFile> TSpritePool::Decode(const std::string &path, const std::vector<uint8_t> &data,
	bool fromGfx) const
{
	std::unique_ptr<TGraphicsFile> file = DecodeGraphicsFile(path, data.data(), data.size());
	// A file no decoder accepts raises a game error; the message for .gfx entries differs from the
	// one for files on disk.
	if (!file) {
		if (fromGfx)
			RaiseGameError("TSpritePool.InternalLoad: Unknown extension");
		RaiseGameError(Format("Unsupported file format: \"%s\"", FileExtension3(path).c_str()));
	}
	return file;
}

void TSpritePool::LoadPicture(const std::string &path, const std::vector<uint8_t> &data, const std::string *companionPath,
	const std::vector<uint8_t> *companionData, uint8_t alphaKind, const std::string &packId, bool systemMemory,
	bool fromGfx)
{
	std::unique_ptr<TGraphicsFile> picture = Decode(path, data, fromGfx);
	std::unique_ptr<TGraphicsFile> companion;
	if (companionPath && companionData)
		companion = Decode(*companionPath, *companionData, fromGfx);
	// Dithering applies only at texture depth 1 and when the Dithering setting is non-zero.
	if (RenderDevice && RenderDevice->TextureDepth == 1 && ConfigInteger("Dithering") != 0) {
		picture->Dither();
		if (companion)
			companion->Dither();
	}
	// Checked after decoding, so an undecodable skipped picture still raises.
	if (VideoMemoryLow && IsLowVideoMemoryName(path))
		return;
	// The pack is created on demand with the requested memory kind.
	std::unique_ptr<TSequence> sequence = CreateSequence(SequenceNameFromPath(path), *picture, Unclipped, alphaKind,
		GetPack(packId, systemMemory), companion.get());
	sequence->SetUseAlpha(UseAlphaDefault);
	AddSequence(packId, std::move(sequence));
}

void TSpritePool::ScanFolder(const std::string &folder, const std::string &packId, bool systemMemory, TGfxWriter *gfx)
{
	DebugLine("processing folder: " + folder);
	std::string directory = PictureFolder() + "/" + folder;
	// Guarantees a trailing slash before names are appended.
	if (directory.empty() || directory.back() != '/')
		directory += '/';
	const auto listing = platform::ListFolder(directory);
	// A folder that cannot be listed loads nothing and raises nothing.
	if (!listing)
		return;
	std::vector<std::string> files;
	for (const platform::TFolderEntry &entry : *listing)
		if (!entry.IsFolder)
			files.push_back(entry.Name);

	for (const char *extension : Extensions) {
		const std::string ending = std::string(".") + extension;
		for (const std::string &name : files) {
			// Companion files, which contain "_a." anywhere in the name, are never loaded as
			// pictures themselves.
			if (!EndsWithNoCase(name, ending) || name.find("_a.") != std::string::npos)
				continue;
			// The companion: the first file named like the picture up to its first dot, then "_a.".
			const std::string prefix = LowerCase(name.substr(0, name.find('.'))) + "_a.";
			const std::string *companion = nullptr;
			for (const std::string &other : files) {
				if (LowerCase(other).compare(0, prefix.size(), prefix) == 0) {
					companion = &other;
					break;
				}
			}
			const std::string path = directory + name;
			const uint8_t alphaKind = IsAlphaKindZeroName(path) ? 0 : 2;
			const std::vector<uint8_t> data = ReadFileBytes(path);
			std::string companionPath;
			std::vector<uint8_t> companionData;
			if (companion) {
				companionPath = directory + *companion;
				companionData = ReadFileBytes(companionPath);
			}
			// With a .gfx writer, the picture is written rather than loaded. The alpha entry is
			// passed only when a companion exists.
			if (gfx) {
				const TGfxPicture picture{alphaKind, path, data};
				const TGfxPicture alpha{alphaKind, companionPath, companionData};
				gfx->WriteEntry(picture, companion ? &alpha : nullptr);
			} else {
				LoadPicture(path, data, companion ? &companionPath : nullptr, companion ? &companionData : nullptr,
					alphaKind, packId, systemMemory, false);
			}
		}
	}
}

void TSpritePool::ReadGfx(const std::string &path, const std::string &packId, bool systemMemory)
{
	TGfxReader reader(path, ReadFileBytes(path));
	TGfxEntry entry;
	// Entries are replayed in stored order, with fromGfx set for the error messages.
	while (reader.Next(entry)) {
		const TGfxPicture *companion = entry.Companion ? &*entry.Companion : nullptr;
		LoadPicture(entry.Picture.Path, entry.Picture.Data, companion ? &companion->Path : nullptr,
			companion ? &companion->Data : nullptr, static_cast<uint8_t>(entry.Picture.AlphaKind), packId, systemMemory,
			true);
	}
}

void TSpritePool::LoadFolder(const std::string &folder, const std::string &packId, bool systemMemory, bool makeGfx)
{
	const std::string directory = PictureFolder() + "/" + folder;
	// Direct loading requires the folder to exist.
	if (ConfigInteger("LoadFromGFX") == 0) {
		if (!platform::FolderExists(directory))
			RaiseGameError("Directory \"" + directory + "\" was not found!");
		ScanFolder(folder, packId, systemMemory, nullptr);
		Remember({packId, folder, systemMemory});
		return;
	}
	const std::string gfxPath = GfxFileName(folder);
	// With makeGfx, the scan writes the .gfx file, and it is then loaded from that file below.
	// Without makeGfx, the folder is loaded directly and no .gfx is read, so a missing folder
	// loads nothing.
	if (platform::FolderExists(directory)) {
		if (makeGfx) {
			TGfxWriter gfx(gfxPath);
			ScanFolder(folder, packId, systemMemory, &gfx);
			gfx.Finish();
		} else {
			ScanFolder(folder, packId, systemMemory, nullptr);
		}
	}
	if (makeGfx) {
		if (!platform::FileExists(gfxPath))
			RaiseGameError("GFX for \"" + folder + "\" was not found!");
		ReadGfx(gfxPath, packId, systemMemory);
	}
	Remember({packId, folder, systemMemory});
}

void TSpritePool::SaveBundle(const std::string &packId)
{
	DebugLine("saving pack: " + packId);
	const std::string path = BundleFileName(packId);
	// Written beside the bundle and renamed when complete, so that an interrupted write never
	// leaves a bundle that looks complete.
	const std::string partial = path + ".tmp";
	try {
		TZlibFileSink sink(partial, 1);
		{
			TValueWriter writer(sink, 10240);
			writer.WriteString(packId);
			const TTexturePack *pack = FindPack(packId);
			writer.WriteBoolean(pack != nullptr);
			if (pack)
				WriteTexturePack(writer, *pack);
			// Counted with the same test the loop below uses, so the count matches the sequences
			// written.
			const auto count = std::count_if(Sequences.begin(), Sequences.end(),
				[&](const TSequenceEntry &entry) { return entry.PackId == packId; });
			writer.WriteInteger(static_cast<int32_t>(count));
			for (const TSequenceEntry &entry : Sequences) {
				if (entry.PackId != packId)
					continue;
				writer.WriteString(entry.PackId);
				WriteSequence(writer, *entry.Sequence);
			}
			// The buffer is flushed before the writer goes, and the sink finishes before the
			// rename.
			writer.FlushBuffer();
		}
		sink.Finish();
		std::error_code error;
		std::filesystem::rename(partial, path, error);
		if (error)
			RaiseGameError("Cannot create file \"" + path + "\"");
	} catch (...) {
		// Any failure deletes the partial file and rethrows.
		platform::RemoveFile(partial);
		throw;
	}
}

bool TSpritePool::LoadBundle(const std::string &packId, bool systemMemory)
{
	const std::string path = BundleFileName(packId);
	// A missing bundle is an error, not a quiet miss.
	if (!platform::FileExists(path))
		RaiseGameError(Format("TSpritePool.LoadBundle failed (PackId: %s)", packId.c_str()));
	bool replaced = false;
	try {
		TZlibSource source(path);
		TValueReader reader(source, 10240);
		if (reader.ReadString() != packId)
			RaiseGameError("TSpritePool.LoadBundle failed!");
		// With the flag false, the bundle holds nothing; no pack or sequence is touched and the
		// result is still true.
		if (reader.ReadBoolean()) {
			replaced = true;
			// The old pack and its sequences are dropped before reading.
			RemovePack(packId);
			TTexturePack &pack = GetPack(packId, systemMemory);
			ReadTexturePack(reader, pack);
			const int count = reader.ReadInteger();
			for (int i = 0; i < count; ++i) {
				// Every sequence must belong to this bundle: its sprites live in this pack.
				if (reader.ReadString() != packId)
					RaiseGameError("TSpritePool.LoadBundle failed!");
				AddSequence(packId, ReadSequence(reader, Unclipped, pack));
			}
			// A bundle source has an empty folder.
			Remember({packId, "", systemMemory});
		}
	} catch (const std::exception &failure) {
		// A bundle that cannot be read is dropped, so that the cache counts as incomplete and is
		// rebuilt at the next start instead of failing every time; the game's own bundles are
		// written again from their folders at once (a bundle doing so is not repaired twice).
		if (replaced)
			RemovePack(packId);
		// The file is deleted before any repair.
		platform::RemoveFile(path);
		// Per thread, it stops a repaired bundle that fails again from starting another repair.
		static thread_local bool repairing = false;
		if (!repairing && RepairBundle(packId)) {
			std::fprintf(stderr, "The graphics bundle \"%s\" was damaged (%s) and has been written again.\n",
				path.c_str(), failure.what());
			// Clears ErrorRaised before reloading the rewritten bundle.
			ErrorRaised = false;
			repairing = true;
			try {
				LoadBundle(packId, systemMemory);
			} catch (...) {
				// The flag is reset on every path out of the nested load.
				repairing = false;
				throw;
			}
			repairing = false;
			return true;
		}
		// Stream format errors and allocation failures become a game error; any other exception is
		// rethrown unchanged.
		if (dynamic_cast<const EStreamError *>(&failure) || dynamic_cast<const std::bad_alloc *>(&failure))
			RaiseGameError("TSpritePool.LoadBundle failed!");
		throw;
	}
	return true;
}

} // namespace vantero

/*
 * Writes texture packs, their rectangle allocators, sprites and sequences to a value stream and
 * reads them back, checking each value read before it is used. Reading must follow writing order:
 * ReadTexturePack rebuilds the pack's textures from allocator state and raw texel rows before
 * ReadSequence and ReadSprite decode pieces, which are accepted only if they refer to textures
 * already in that pack. Malformed data raises EStreamError through Invalid. CreateSequence instead
 * builds a sequence afresh from a decoded picture file, one sprite per frame.
 */
#include "render/USpriteBundle.h"

#include "render/UGraphicsFile.h"
#include "render/UPictureSet.h"
#include "render/URectAllocator.h"
#include "render/UTexturePack.h"

#include <cstring>

namespace vantero {

namespace {

// The side used both for allocator size and for the bounds of every texture rectangle.
constexpr int TextureSize = TTexturePack::TextureWidth;
// Largest picture side a bundle may describe.
constexpr int MaxSpriteSide = 1 << 16;

[[noreturn]] void Invalid(const char *what)
{
	// Every format error has this one exception type, which LoadBundle's handler recognises.
	throw EStreamError(std::string("Invalid ") + what);
}

// A count that must not be negative.
int ReadCount(TValueReader &reader)
{
	const int count = reader.ReadInteger();
	// Zero is allowed and means an empty list.
	if (count < 0)
		Invalid("count");
	return count;
}

void WriteCuts(TValueWriter &writer, const std::vector<int> &cuts)
{
	// The count comes first, then each cut; ReadCuts reads the same order.
	writer.WriteInteger(static_cast<int32_t>(cuts.size()));
	for (const int cut : cuts)
		writer.WriteInteger(cut);
}

std::vector<int> ReadCuts(TValueReader &reader, int size)
{
	const int count = ReadCount(reader);
	std::vector<int> cuts;
	for (int i = 0; i < count; ++i) {
		const int cut = reader.ReadInteger();
		// Grid lines ascend strictly from 0 to the far edge.
		if ((i == 0 && cut != 0) || (i > 0 && cut <= cuts.back()) || cut > size)
			Invalid("allocator state");
		cuts.push_back(cut);
	}
	// At least two lines and the last on the far edge, so 0 alone or 0 40 fails.
	if (cuts.size() < 2 || cuts.back() != size)
		Invalid("allocator state");
	return cuts;
}

bool InsideTexture(const TRect &r)
{
	// The rectangle must be non-empty, with its far edges (exclusive) no further than the texture
	// side.
	return r.Left >= 0 && r.Top >= 0 && r.Left < r.Right && r.Top < r.Bottom && r.Right <= TextureSize
		&& r.Bottom <= TextureSize;
}

// The 36 bytes of a piece: nine little-endian 32-bit integers.
void EncodePiece(const TSpritePiece &piece, uint8_t out[36])
{
	// The field order follows the struct, and the explicit byte order keeps the file independent
	// of the host. For example, 300 (0x12C) is written as 2C 01 00 00.
	const int32_t values[9] = {piece.SpriteRect.Left, piece.SpriteRect.Top, piece.SpriteRect.Right,
		piece.SpriteRect.Bottom, piece.TextureRect.Left, piece.TextureRect.Top, piece.TextureRect.Right,
		piece.TextureRect.Bottom, piece.TextureIndex};
	for (int i = 0; i < 9; ++i)
		for (int b = 0; b < 4; ++b)
			out[4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * b));
}

TSpritePiece DecodePiece(const uint8_t in[36])
{
	int32_t values[9];
	for (int i = 0; i < 9; ++i) {
		uint32_t bits = 0;
		for (int b = 0; b < 4; ++b)
			bits |= static_cast<uint32_t>(in[4 * i + b]) << (8 * b);
		// Reassembling the bits into int32 restores negative values, which ReadSprite then
		// rejects.
		values[i] = static_cast<int32_t>(bits);
	}
	return TSpritePiece{TRect{values[0], values[1], values[2], values[3]},
		TRect{values[4], values[5], values[6], values[7]}, values[8]};
}

// Unlocks a texture when reading or writing its rows ends, however it ends.
struct TTextureLock {
	platform::TBackendTexture &Texture;
	uint8_t *Texels;
	// Texels is null when the lock fails, and then the destructor does not unlock.
	explicit TTextureLock(platform::TBackendTexture &texture) : Texture(texture), Texels(texture.Lock()) {}
	~TTextureLock()
	{
		if (Texels)
			Texture.Unlock();
	}
	TTextureLock(const TTextureLock &) = delete;
	TTextureLock &operator=(const TTextureLock &) = delete;
};

} // namespace

void WriteRectAllocator(TValueWriter &writer, const TRectAllocator &allocator)
{
	// The order (width, height, SearchRow, Granularity, rows of cells each with its own count,
	// XCuts, YCuts, UsedArea) must match ReadRectAllocator.
	writer.WriteInteger(allocator.Width);
	writer.WriteInteger(allocator.Height);
	writer.WriteInteger(allocator.SearchRow);
	writer.WriteInteger(allocator.Granularity);
	writer.WriteInteger(static_cast<int32_t>(allocator.Cells.size()));
	for (const std::vector<uint8_t> &row : allocator.Cells) {
		writer.WriteInteger(static_cast<int32_t>(row.size()));
		for (const uint8_t cell : row)
			writer.WriteChar(static_cast<char>(cell));
	}
	WriteCuts(writer, allocator.XCuts);
	WriteCuts(writer, allocator.YCuts);
	writer.WriteFloat(allocator.UsedArea);
}

std::unique_ptr<TRectAllocator> ReadRectAllocator(TValueReader &reader)
{
	const int width = reader.ReadInteger();
	const int height = reader.ReadInteger();
	// Only allocators exactly the size of a texture are accepted.
	if (width != TextureSize || height != TextureSize)
		Invalid("allocator state");
	auto allocator = std::make_unique<TRectAllocator>(width, height);
	allocator->SearchRow = reader.ReadInteger();
	allocator->Granularity = reader.ReadInteger();
	const int rows = ReadCount(reader);
	// Drops whatever cells the constructor made, so that only the stored rows remain.
	allocator->Cells.clear();
	for (int r = 0; r < rows; ++r) {
		const int cells = ReadCount(reader);
		std::vector<uint8_t> row;
		for (int c = 0; c < cells; ++c) {
			const char cell = reader.ReadChar();
			// Every cell must be 0 or 1.
			if (cell != 0 && cell != 1)
				Invalid("allocator state");
			row.push_back(static_cast<uint8_t>(cell));
		}
		allocator->Cells.push_back(std::move(row));
	}
	allocator->XCuts = ReadCuts(reader, width);
	allocator->YCuts = ReadCuts(reader, height);
	allocator->UsedArea = reader.ReadFloat();
	// The grid the allocator's operations rely on: granularity 4, one row per y cut, one cell per x cut.
	if (allocator->Granularity != 4 || allocator->SearchRow < 0
		|| allocator->SearchRow >= static_cast<int>(allocator->YCuts.size())
		|| allocator->Cells.size() != allocator->YCuts.size())
		Invalid("allocator state");
	for (const std::vector<uint8_t> &row : allocator->Cells)
		if (row.size() != allocator->XCuts.size())
			Invalid("allocator state");
	return allocator;
}

void WriteTexturePack(TValueWriter &writer, const TTexturePack &pack)
{
	// For each texture: allocator state, AlphaKind, pitch, then TextureHeight times pitch raw
	// bytes. A missing texture or a failed lock is reported through AssertionFailed.
	writer.WriteInteger(static_cast<int32_t>(pack.Textures.size()));
	for (const TTexturePack::TTextureEntry &entry : pack.Textures) {
		WriteRectAllocator(writer, *entry.Allocator);
		writer.WriteInteger(entry.AlphaKind);
		if (!entry.Texture)
			AssertionFailed("Assertion failure", "UTexturePack", 286, 0);
		TTextureLock lock(*entry.Texture);
		if (!lock.Texels)
			AssertionFailed("Assertion failure", "UTexturePack", 286, 0);
		const int pitch = entry.Texture->Pitch();
		writer.WriteInteger(pitch);
		writer.WriteRaw(lock.Texels, static_cast<size_t>(TTexturePack::TextureHeight) * static_cast<size_t>(pitch));
	}
}

void ReadTexturePack(TValueReader &reader, TTexturePack &pack)
{
	// Any textures already in the pack are discarded first.
	pack.Textures.clear();
	const int count = ReadCount(reader);
	for (int i = 0; i < count; ++i) {
		std::unique_ptr<TRectAllocator> allocator = ReadRectAllocator(reader);
		const int alphaKind = reader.ReadInteger();
		// AlphaKind must fit a byte.
		if (alphaKind < 0 || alphaKind > 255)
			Invalid("AlphaKind");
		// Only the creation takes the resource lock; the new texture is nobody else's while it fills.
		TTexturePack::TTextureEntry *created = nullptr;
		{
			TResourceLock resourceLock;
			created = &pack.AddTexture(static_cast<uint8_t>(alphaKind), std::move(allocator));
		}
		TTexturePack::TTextureEntry &entry = *created;
		TTextureLock lock(*entry.Texture);
		if (!lock.Texels)
			AssertionFailed("Assertion failure", "UTexturePack", 248, 0);
		const int pitch = reader.ReadInteger();
		// The rows are copied as raw bytes, so the stored pitch must equal the new texture's
		// pitch.
		if (pitch != entry.Texture->Pitch())
			RaiseGameError("TTexturePack.ReadTexture failed!");
		reader.ReadRaw(lock.Texels, static_cast<size_t>(TTexturePack::TextureHeight) * static_cast<size_t>(pitch));
	}
}

void WriteSprite(TValueWriter &writer, const TSprite &sprite)
{
	// The picture's size in texels, like its pieces (a bundle belongs to one picture set).
	writer.WriteInteger(sprite.Width * sprite.Density);
	writer.WriteInteger(sprite.Height * sprite.Density);
	writer.WriteBoolean(sprite.UseAlpha);
	// The piece count, then each piece as 36 encoded bytes.
	writer.WriteInteger(static_cast<int32_t>(sprite.Pieces.size()));
	for (const TSpritePiece &piece : sprite.Pieces) {
		uint8_t bytes[36];
		EncodePiece(piece, bytes);
		writer.WriteRaw(bytes, sizeof bytes);
	}
}

std::unique_ptr<TSprite> ReadSprite(TValueReader &reader, TTexturePack &pack, bool unclipped)
{
	// The same type choice as CreateSpriteFrame.
	std::unique_ptr<TSprite> sprite =
		FramedLayout && !unclipped ? std::make_unique<TSpriteClipped>() : std::make_unique<TSprite>();
	const int texelsWide = reader.ReadInteger();
	const int texelsHigh = reader.ReadInteger();
	sprite->UseAlpha = reader.ReadBoolean();
	// Negative sides and sides above MaxSpriteSide are refused.
	if (texelsWide < 0 || texelsHigh < 0 || texelsWide > MaxSpriteSide || texelsHigh > MaxSpriteSide)
		Invalid("sprite");
	sprite->Density = PictureDensity();
	// Integer division. For example, 301 texels at density 2 give Width 150.
	sprite->Width = texelsWide / sprite->Density;
	sprite->Height = texelsHigh / sprite->Density;
	// The pieces are returned to the pack when the sprite is freed, so every one must lie in it.
	sprite->Pack = &pack;
	const int count = ReadCount(reader);
	for (int i = 0; i < count; ++i) {
		uint8_t bytes[36];
		reader.ReadRaw(bytes, sizeof bytes);
		const TSpritePiece piece = DecodePiece(bytes);
		const TRect &s = piece.SpriteRect, &t = piece.TextureRect;
		// The texture index must name a texture of the pack, and the texture rectangle must lie
		// inside it. The sprite rectangle must lie in the picture and have the same size as the
		// texture rectangle, which also makes it non-empty. If a later piece fails, the sprite's
		// destructor frees only the pieces already checked.
		const bool valid = piece.TextureIndex >= 0 && piece.TextureIndex < static_cast<int>(pack.Textures.size())
			&& InsideTexture(t) && s.Left >= 0 && s.Top >= 0 && s.Right <= texelsWide && s.Bottom <= texelsHigh
			&& s.Right - s.Left == t.Right - t.Left && s.Bottom - s.Top == t.Bottom - t.Top;
		if (!valid)
			Invalid("sprite");
		sprite->Pieces.push_back(piece);
	}
	return sprite;
}

void WriteSequence(TValueWriter &writer, const TSequence &sequence)
{
	// Name, size, UseAlpha, frame count, then the frames; ReadSequence reads the same order.
	writer.WriteString(sequence.Name);
	writer.WriteInteger(sequence.Width);
	writer.WriteInteger(sequence.Height);
	writer.WriteBoolean(sequence.UseAlpha);
	writer.WriteInteger(sequence.FrameCount());
	for (const auto &frame : sequence.Frames)
		WriteSprite(writer, *frame);
}

std::unique_ptr<TSequence> ReadSequence(TValueReader &reader, bool unclipped, TTexturePack &pack)
{
	// The stored size is taken as is and not recomputed from frame 0.
	auto sequence = std::make_unique<TSequence>(reader.ReadString(), unclipped);
	sequence->Width = reader.ReadInteger();
	sequence->Height = reader.ReadInteger();
	sequence->UseAlpha = reader.ReadBoolean();
	const int count = ReadCount(reader);
	// Frames keep the UseAlpha they were stored with.
	for (int i = 0; i < count; ++i)
		sequence->Frames.push_back(ReadSprite(reader, pack, unclipped));
	return sequence;
}

std::unique_ptr<TSequence> CreateSequence(std::string name, const TGraphicsFile &picture, bool unclipped,
	uint8_t alphaKind, TTexturePack &pack, const TGraphicsFile *alphaPicture)
{
	// A picture file without frames is refused.
	if (picture.FrameCount() == 0)
		RaiseGameError("TSequence.Create failed");
	// A separate alpha picture must have as many frames as the picture, and its frame 0 must be
	// the same size; later frames are not compared.
	if (alphaPicture
		&& (alphaPicture->FrameCount() != picture.FrameCount()
			|| alphaPicture->Picture(0).Width() != picture.Picture(0).Width()
			|| alphaPicture->Picture(0).Height() != picture.Picture(0).Height()))
		RaiseGameError("TSequence.Create failed");
	auto sequence = std::make_unique<TSequence>(std::move(name), unclipped);
	// Set false before adding frames, so AddFrame gives every frame false; LoadPicture sets the
	// pool's default afterwards.
	sequence->UseAlpha = false;
	for (int i = 0; i < picture.FrameCount(); ++i) {
		// A separate alpha picture takes precedence over the picture's own alpha frame.
		const TGSoftwareSurface *alpha = alphaPicture ? &alphaPicture->Picture(i) : picture.AlphaPicture(i);
		sequence->AddFrame(CreateSpriteFrame(picture.Picture(i), alphaKind, pack, alpha, unclipped));
	}
	return sequence;
}

} // namespace vantero

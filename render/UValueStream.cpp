/*
 * Implements the tagged value encoding and the byte sinks and sources beneath it. A TValueWriter
 * collects type bytes and data in its buffer and passes them to an IByteSink. TZlibFileSink
 * deflates into a file in 64 KiB rounds and needs Finish to end the stream. A TValueReader refills
 * its buffer from an IByteSource; TZlibSource inflates the whole stream into one block at
 * construction, so later reads are plain copies. Reals pass through DoubleToExtended and
 * ExtendedToDouble, and every read fault becomes an EStreamError.
 */
#include "render/UValueStream.h"

#include "platform/PMappedBlock.h"
#include "platform/PRegularFile.h"
#include "text/UTextConvert.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

namespace vantero {

namespace {

// Size of the output chunk that each deflate round fills before it is written to the file.
constexpr size_t ZlibChunk = 65536;
const char *const ReadErrorText = "Stream read error";

[[noreturn]] void ReadError()
{
	// The single exit for every read past the end, so all such faults carry the same message.
	throw EStreamError(ReadErrorText);
}

bool IsAscii(std::string_view text)
{
	return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

} // namespace

// --- Extended precision ---

void DoubleToExtended(double value, uint8_t out[10])
{
	// Zeroing first makes both zeros come out with mantissa and exponent 0; only the sign bit is
	// added for −0.
	std::memset(out, 0, 10);
	uint64_t bits = 0;
	std::memcpy(&bits, &value, sizeof bits);
	const bool negative = (bits >> 63) != 0;
	const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
	uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
	uint16_t exponent80 = 0;
	uint64_t mantissa = 0;
	if (exponent == 0x7FF) {
		exponent80 = 0x7FFF;
		// Infinity and NaN keep the all-ones exponent; the explicit integer bit 63 is set and the
		// 52 fraction bits move up beneath it, so a NaN payload is kept.
		mantissa = uint64_t{1} << 63 | fraction << 11;
	} else if (exponent == 0) {
		if (fraction != 0) {
			// Denormal double: normalise, the extended form has room for its exponent.
			int shift = 0;
			// Example: the smallest denormal has fraction 1, shifts 52 times until bit 52 is set,
			// and gets exponent80 = 1 − 1023 − 52 + 16383 = 15309, which is 2^-1074.
			while ((fraction & (uint64_t{1} << 52)) == 0) {
				fraction <<= 1;
				++shift;
			}
			exponent80 = static_cast<uint16_t>(1 - 1023 - shift + 16383);
			mantissa = fraction << 11;
		}
	} else {
		// Rebias from 1023 to 16383: 1.0 (exponent 1023) gives 0x3FFF with mantissa
		// 0x8000000000000000.
		exponent80 = static_cast<uint16_t>(exponent - 1023 + 16383);
		mantissa = uint64_t{1} << 63 | fraction << 11;
	}
	if (negative)
		exponent80 |= 0x8000;
	// Little-endian layout: eight mantissa bytes, then the exponent, with the sign in the top bit
	// of byte 9.
	for (int i = 0; i < 8; ++i)
		out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
	out[8] = static_cast<uint8_t>(exponent80);
	out[9] = static_cast<uint8_t>(exponent80 >> 8);
}

double ExtendedToDouble(const uint8_t in[10])
{
	uint64_t mantissa = 0;
	for (int i = 0; i < 8; ++i)
		mantissa |= static_cast<uint64_t>(in[i]) << (8 * i);
	const uint16_t top = static_cast<uint16_t>(in[8] | in[9] << 8);
	const bool negative = (top & 0x8000) != 0;
	const int exponent = top & 0x7FFF;
	// Otherwise the 64-bit mantissa is read as an integer scaled by 2^(exponent − 16383 − 63):
	// 0x3FFF with mantissa 2^63 gives exactly 1. The cast to double rounds to 53 bits.
	double result;
	// With an all-ones exponent, zero bits below the integer bit mean infinity and anything else
	// means NaN; the NaN payload is not carried over.
	if (exponent == 0x7FFF)
		result = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
	else
		result = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
	return negative ? -result : result;
}

// --- Memory source ---

size_t TMemorySource::Read(uint8_t *data, size_t size)
{
	// FPosition never passes FSize, so this cannot wrap; at the end the count is 0, which is how a
	// source signals end of stream.
	const size_t count = std::min(size, FSize - FPosition);
	if (count > 0)
		std::memcpy(data, FData + FPosition, count);
	FPosition += count;
	return count;
}

// --- Zlib file sink ---

namespace {

// ": " and what the system said of the last failed call (a full disk, a read-only folder), or nothing.
std::string SystemReason()
{
	// Callers clear errno just before the call they report, so a value left over from earlier work
	// is not shown.
	return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

} // namespace

// Kept behind a pointer so zlib's header stays out of UValueStream.h.
struct TZlibFileSink::TState {
	z_stream Stream{};
	std::string Path;
	std::ofstream File;
	// What the system said when writing first failed (0: no failure).
	int WriteError = 0;
	std::vector<uint8_t> Out = std::vector<uint8_t>(ZlibChunk);
	// Open is set only after deflateInit succeeded, so the destructor calls deflateEnd only on an
	// initialised stream; Finished lets Finish run once.
	bool Open = false;
	bool Finished = false;
};

TZlibFileSink::TZlibFileSink(const std::string &path, int level) : FState(std::make_unique<TState>())
{
	FState->Path = path;
	errno = 0;
	FState->File.open(path, std::ios::binary | std::ios::trunc);
	if (!FState->File)
		RaiseGameError("Cannot create file \"" + path + "\"" + SystemReason());
	if (deflateInit(&FState->Stream, level) != Z_OK)
		RaiseGameError("Cannot create file \"" + path + "\"");
	FState->Open = true;
}

TZlibFileSink::~TZlibFileSink()
{
	// Frees the compressor without finishing the stream; the ofstream destructor then closes the
	// file without the final block.
	if (FState->Open)
		deflateEnd(&FState->Stream);
}

// Runs deflate until nothing is left: a round that fills the whole chunk may have more output
// pending, and with Z_FINISH it repeats until Z_STREAM_END, since the trailer can need extra
// rounds.
void TZlibFileSink::Pump(int flush)
{
	z_stream &s = FState->Stream;
	int result = Z_OK;
	do {
		s.next_out = FState->Out.data();
		s.avail_out = static_cast<uInt>(FState->Out.size());
		result = deflate(&s, flush);
		if (result == Z_STREAM_ERROR)
			RaiseGameError("Compression error");
		const size_t produced = FState->Out.size() - s.avail_out;
		errno = 0;
		// A write failure is only recorded (the first one wins) and compression goes on, so a full
		// disk is reported once, by Finish, with the system's reason.
		FState->File.write(reinterpret_cast<const char *>(FState->Out.data()), static_cast<std::streamsize>(produced));
		if (FState->File.fail() && FState->WriteError == 0)
			FState->WriteError = errno != 0 ? errno : EIO;
	} while (s.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void TZlibFileSink::Write(const uint8_t *data, size_t size)
{
	z_stream &s = FState->Stream;
	while (size > 0) {
		// avail_in is a 32-bit uInt, so input is fed in slices of at most 1 GiB: 3 GiB goes as
		// three Pump calls.
		const size_t part = std::min<size_t>(size, 1u << 30);
		s.next_in = const_cast<Bytef *>(data);
		s.avail_in = static_cast<uInt>(part);
		Pump(Z_NO_FLUSH);
		data += part;
		size -= part;
	}
}

void TZlibFileSink::Finish()
{
	if (FState->Finished)
		return;
	// No further input; Z_FINISH flushes the pending data and writes the zlib trailer.
	FState->Stream.next_in = nullptr;
	FState->Stream.avail_in = 0;
	Pump(Z_FINISH);
	FState->Finished = true;
	errno = 0;
	FState->File.close();
	// An earlier write failure names the reason in preference to whatever close left in errno.
	if (FState->WriteError != 0)
		errno = FState->WriteError;
	// fail() stays set after an earlier failed write, so this reports that as well as a failed
	// close.
	if (FState->File.fail())
		RaiseGameError("Error writing compressed file \"" + FState->Path + "\"" + SystemReason());
}

// --- Zlib source ---

// The inflated bytes: room that is never written costs no memory, and a bundle's hundreds of
// megabytes fill huge pages rather than take a fault per small page.
struct TInflated {
	platform::TMappedBlock Bytes;
	size_t Size = 0;
};

struct TZlibSource::TState {
	// The whole inflated stream, and how far it has been read.
	TInflated Out;
	size_t Position = 0;
};

namespace {

// The largest inflated stream accepted (a damaged length cannot make it allocate more).
constexpr size_t MaxInflated = size_t{1} << 31;

// Inflates one zlib stream whole (bytes after its end are ignored); EStreamError when it is damaged.
// The stream does not say how long it is: the first guess is generous, since a short guess means
// inflating everything again and room left unwritten is never touched.
TInflated InflateWhole(const uint8_t *data, size_t size)
{
	struct TDecompressor {
		// Owned by a small guard so the decompressor is freed on every exit, ReadError's throw
		// included.
		libdeflate_decompressor *Handle = libdeflate_alloc_decompressor();
		~TDecompressor()
		{
			if (Handle)
				libdeflate_free_decompressor(Handle);
		}
	} decompressor;
	if (!decompressor.Handle)
		throw std::bad_alloc();
	// Example: 1 MB of input starts at 16 MB of room; each LIBDEFLATE_INSUFFICIENT_SPACE retries
	// with double, up to 2 GiB. Tiny inputs still get 64 KiB, and each retry decompresses from the
	// start into a new block.
	for (size_t capacity = std::clamp<size_t>(size * 16, 1 << 16, MaxInflated);;
		capacity = std::min(capacity * 2, MaxInflated)) {
		TInflated out{platform::TMappedBlock(capacity), 0};
		size_t in = 0;
		const libdeflate_result result =
			libdeflate_zlib_decompress_ex(decompressor.Handle, data, size, out.Bytes.Data(), capacity, &in, &out.Size);
		if (result == LIBDEFLATE_SUCCESS)
			return out;
		// Damaged or truncated data, or running out of room at the cap, ends as EStreamError.
		if (result != LIBDEFLATE_INSUFFICIENT_SPACE || capacity >= MaxInflated)
			ReadError();
	}
}

} // namespace

TZlibSource::TZlibSource(const std::string &path) : FState(std::make_unique<TState>())
{
	// Only a regular file, opened without waiting: a FIFO or a device in the cache must not hang the start.
	std::string compressed, reason;
	if (platform::ReadRegularFile(path, compressed, reason) != platform::TRegularOpen::Opened)
		throw EStreamError("Cannot open file \"" + path + "\"" + (reason.empty() ? "" : " (" + reason + ")"));
	// A length beyond what could ever inflate is no bundle.
	if (compressed.size() > MaxInflated)
		throw EStreamError("Cannot read file \"" + path + "\"");
	// The compressed copy goes when the constructor returns; only the inflated block stays.
	FState->Out = InflateWhole(reinterpret_cast<const uint8_t *>(compressed.data()), compressed.size());
}

TZlibSource::TZlibSource(const uint8_t *data, size_t size) : FState(std::make_unique<TState>())
{
	// The caller's block is needed only during this call; nothing refers to it afterwards.
	FState->Out = InflateWhole(data, size);
}

TZlibSource::~TZlibSource() = default;

size_t TZlibSource::Read(uint8_t *data, size_t size)
{
	const size_t part = std::min(size, FState->Out.Size - FState->Position);
	if (part > 0)
		std::memcpy(data, FState->Out.Bytes.Data() + FState->Position, part);
	FState->Position += part;
	return part;
}

// --- Value writer ---

TValueWriter::TValueWriter(IByteSink &sink, size_t bufferSize) : FSink(sink), FBuffer(std::max<size_t>(bufferSize, 16)) {}

TValueWriter::~TValueWriter()
{
	// A destructor must not throw, so a failed final flush is dropped here.
	try {
		FlushBuffer();
	} catch (...) {
	}
}

void TValueWriter::FlushBuffer()
{
	if (FUsed == 0)
		return;
	const size_t used = FUsed;
	// Cleared before the sink is called, so if the sink throws, the destructor does not pass the
	// same bytes again.
	FUsed = 0;
	FSink.Write(FBuffer.data(), used);
}

void TValueWriter::Put(const void *data, size_t size)
{
	if (size == 0)
		return; // an empty text or block may come without any storage behind it
	const uint8_t *bytes = static_cast<const uint8_t *>(data);
	// Example with 10240 bytes of room: 10000 used plus 500 new flushes, then copies; 20000 new
	// bytes flush the buffer and then go straight to the sink, which keeps the order.
	if (FUsed + size > FBuffer.size()) {
		FlushBuffer();
		if (size >= FBuffer.size()) {
			FSink.Write(bytes, size);
			return;
		}
	}
	std::memcpy(FBuffer.data() + FUsed, bytes, size);
	FUsed += size;
}

void TValueWriter::WriteInteger(int32_t value)
{
	uint8_t bytes[5];
	size_t size;
	// Example: 200 does not fit Int8, so it is written as type 3 with bytes C8 00; −1 becomes type
	// 2 with FF.
	if (value >= -128 && value <= 127) {
		bytes[0] = static_cast<uint8_t>(TValueType::Int8);
		size = 1;
	} else if (value >= -32768 && value <= 32767) {
		bytes[0] = static_cast<uint8_t>(TValueType::Int16);
		size = 2;
	} else {
		bytes[0] = static_cast<uint8_t>(TValueType::Int32);
		size = 4;
	}
	// The unsigned cast keeps the two's-complement bits, so the low bytes of a negative value are
	// its short form.
	const uint32_t bits = static_cast<uint32_t>(value);
	for (size_t i = 0; i < size; ++i)
		bytes[1 + i] = static_cast<uint8_t>(bits >> (8 * i));
	Put(bytes, 1 + size);
}

void TValueWriter::WriteBoolean(bool value)
{
	const uint8_t type = static_cast<uint8_t>(value ? TValueType::True : TValueType::False);
	Put(&type, 1);
}

void TValueWriter::WriteString(std::string_view text)
{
	// Short ASCII has a one-byte length; every other text has a four-byte little-endian length.
	if (IsAscii(text) && text.size() <= 255) {
		const uint8_t head[2] = {static_cast<uint8_t>(TValueType::String), static_cast<uint8_t>(text.size())};
		Put(head, 2);
	} else {
		const uint32_t length = static_cast<uint32_t>(text.size());
		// Example: 300 ASCII bytes get type 12, and a text with any byte of 128 or more gets type
		// 20 whatever its length.
		uint8_t head[5] = {static_cast<uint8_t>(IsAscii(text) ? TValueType::LString : TValueType::UTF8String)};
		for (int i = 0; i < 4; ++i)
			head[1 + i] = static_cast<uint8_t>(length >> (8 * i));
		Put(head, 5);
	}
	Put(text.data(), text.size());
}

void TValueWriter::WriteWideString(std::u16string_view text)
{
	const std::string utf8 = Utf16ToUtf8(text);
	// Example: "é" is 1 unit and 2 UTF-8 bytes, not fewer than 2, so it goes as type 18; "é1" is 2
	// units and 3 bytes, so it goes as UTF-8. The empty text fails 0 < 0.
	if (utf8.size() < 2 * text.size()) {
		// The system code page is UTF-8: ASCII is its plain form, anything else goes as UTF-8.
		WriteString(utf8);
		return;
	}
	// The length counts UTF-16 units, not bytes; each unit follows low byte first.
	const uint32_t length = static_cast<uint32_t>(text.size());
	uint8_t head[5] = {static_cast<uint8_t>(TValueType::WString)};
	for (int i = 0; i < 4; ++i)
		head[1 + i] = static_cast<uint8_t>(length >> (8 * i));
	Put(head, 5);
	std::vector<uint8_t> units(2 * text.size());
	for (size_t i = 0; i < text.size(); ++i) {
		units[2 * i] = static_cast<uint8_t>(text[i]);
		units[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
	}
	Put(units.data(), units.size());
}

void TValueWriter::WriteChar(char c)
{
	// A char of 128 or more is not ASCII, so it goes as type 20 with that one byte.
	WriteString(std::string_view(&c, 1));
}

void TValueWriter::WriteFloat(double value)
{
	uint8_t bytes[11] = {static_cast<uint8_t>(TValueType::Extended)};
	DoubleToExtended(value, bytes + 1);
	Put(bytes, 11);
}

void TValueWriter::WriteRaw(const void *data, size_t size)
{
	Put(data, size);
}

// --- Value reader ---

TValueReader::TValueReader(IByteSource &source, size_t bufferSize)
	: FSource(source), FBuffer(std::max<size_t>(bufferSize, 16))
{
}

bool TValueReader::Fill()
{
	// Any unread buffered bytes are discarded, so this runs only once FPosition has reached
	// FLimit.
	FPosition = 0;
	FLimit = FSource.Read(FBuffer.data(), FBuffer.size());
	FFetched += FLimit;
	return FLimit > 0;
}

size_t TValueReader::Position() const
{
	// Example: 25000 bytes fetched, the last fill 10240 long and 4000 of it read, gives 25000 −
	// 6240 = 18760.
	return FFetched - (FLimit - FPosition);
}

bool TValueReader::AtEnd()
{
	// May pull the next chunk from the source, hence not const.
	return FPosition >= FLimit && !Fill();
}

uint8_t TValueReader::ReadByte()
{
	if (FPosition >= FLimit && !Fill())
		ReadError();
	return FBuffer[FPosition++];
}

void TValueReader::ReadRaw(void *data, size_t size)
{
	uint8_t *out = static_cast<uint8_t *>(data);
	const size_t buffered = std::min(size, FLimit - FPosition);
	if (buffered > 0)
		std::memcpy(out, FBuffer.data() + FPosition, buffered);
	FPosition += buffered;
	size_t done = buffered;
	// Large blocks bypass the buffer.
	while (done < size) {
		// A remainder at least the buffer size is read straight into the caller's memory; the
		// source may return less, so the loop repeats.
		if (size - done >= FBuffer.size()) {
			const size_t got = FSource.Read(out + done, size - done);
			FFetched += got;
			if (got == 0)
				ReadError();
			done += got;
		} else {
			if (!Fill())
				ReadError();
			// After a refill, FLimit may still fall short of the remainder, and the loop refills
			// again; bytes beyond part stay buffered for the next read.
			const size_t part = std::min(size - done, FLimit);
			std::memcpy(out + done, FBuffer.data(), part);
			FPosition = part;
			done += part;
		}
	}
}

TValueType TValueReader::ReadType()
{
	return static_cast<TValueType>(ReadByte());
}

int32_t TValueReader::ReadInteger()
{
	return ReadIntegerOfType(ReadType());
}

int32_t TValueReader::ReadIntegerOfType(TValueType type)
{
	size_t size = 0;
	switch (type) {
	case TValueType::Int8: size = 1; break;
	case TValueType::Int16: size = 2; break;
	case TValueType::Int32: size = 4; break;
	// Any type byte other than the three integer types is rejected.
	default: throw EStreamError("Invalid property value");
	}
	uint8_t bytes[4] = {};
	ReadRaw(bytes, size);
	uint32_t bits = 0;
	for (size_t i = 0; i < size; ++i)
		bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
	// Sign-extend the short forms.
	if (size < 4 && (bits & (1u << (8 * size - 1))) != 0)
		bits |= ~((1u << (8 * size)) - 1);
	// Example: Int16 bytes 38 FF give 0xFF38, bit 15 is set, so the upper bits fill to 0xFFFFFF38,
	// which is −200.
	return static_cast<int32_t>(bits);
}

bool TValueReader::ReadBoolean()
{
	switch (ReadType()) {
	case TValueType::True: return true;
	case TValueType::False: return false;
	default: throw EStreamError("Invalid property value");
	}
}

std::string TValueReader::ReadString()
{
	// No length limit here; a damaged length still ends in EStreamError at the end of the stream,
	// thanks to the chunked reading below.
	return ReadStringOfType(ReadType(), SIZE_MAX);
}

std::string TValueReader::ReadStringOfType(TValueType type, size_t maxLength)
{
	size_t length = 0;
	if (type == TValueType::String) {
		length = ReadByte();
	} else if (type == TValueType::LString || type == TValueType::UTF8String) {
		uint8_t bytes[4];
		ReadRaw(bytes, 4);
		length = static_cast<size_t>(bytes[0]) | static_cast<size_t>(bytes[1]) << 8
			| static_cast<size_t>(bytes[2]) << 16 | static_cast<size_t>(bytes[3]) << 24;
	} else {
		throw EStreamError("Invalid property value");
	}
	// Checked before any memory is taken for the text.
	if (length > maxLength)
		throw EStreamError("Text too long");
	// Read in chunks so that a corrupt length runs into the end of the stream before it can
	// claim a large block of memory.
	std::string text;
	constexpr size_t Chunk = 65536;
	while (text.size() < length) {
		// Example: a damaged length of 4 GB on a 100-byte stream grows the text by at most one 64
		// KiB chunk before ReadRaw throws.
		const size_t part = std::min(Chunk, length - text.size());
		const size_t at = text.size();
		text.resize(at + part);
		ReadRaw(text.data() + at, part);
	}
	return text;
}

char TValueReader::ReadChar()
{
	const std::string text = ReadString();
	if (text.size() != 1)
		throw EStreamError("Invalid property value");
	return text[0];
}

std::u16string TValueReader::ReadWideString(size_t maxLength)
{
	const TValueType type = ReadType();
	if (type != TValueType::WString)
		return Utf8ToUtf16(ReadStringOfType(type, maxLength));
	uint8_t bytes[4];
	ReadRaw(bytes, 4);
	const size_t length = static_cast<size_t>(bytes[0]) | static_cast<size_t>(bytes[1]) << 8
		| static_cast<size_t>(bytes[2]) << 16 | static_cast<size_t>(bytes[3]) << 24;
	if (length > maxLength)
		throw EStreamError("Text too long");
	// In chunks, as ReadString: a corrupt count meets the end of the stream first.
	std::u16string text;
	// 32768 units are 64 KiB of bytes per round, the same as ReadString.
	constexpr size_t Chunk = 32768;
	std::vector<uint8_t> units;
	while (text.size() < length) {
		const size_t part = std::min(Chunk, length - text.size());
		units.resize(2 * part);
		ReadRaw(units.data(), units.size());
		for (size_t i = 0; i < part; ++i)
			text += static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
	}
	return text;
}

double TValueReader::ReadNumber()
{
	const TValueType type = ReadType();
	if (type == TValueType::Extended) {
		uint8_t bytes[10];
		ReadRaw(bytes, 10);
		return ExtendedToDouble(bytes);
	}
	// Integer types give an exact double; any other type raises "Invalid property value".
	return ReadIntegerOfType(type);
}

double TValueReader::ReadFloat()
{
	// Unlike ReadNumber, this accepts type 5 only.
	if (ReadType() != TValueType::Extended)
		throw EStreamError("Invalid property value");
	uint8_t bytes[10];
	ReadRaw(bytes, 10);
	return ExtendedToDouble(bytes);
}

} // namespace vantero

/*
 * Backs per-user settings with a key-value store file in the user's configuration folder. Each
 * constructor goes through OpenStore, which raises instead of returning null, so every method can
 * use Store without checking it. Reads fall back to a default or to nothing; writes either raise
 * or, in the Try form, return false.
 */
#include "config/UGRegistry.h"

#include "config/UUtils.h"
#include "platform/PKeyValueStore.h"
#include "platform/PPaths.h"

namespace vantero {

namespace {

// "Vantero Vista_16": the last part of the key names the store file.
std::string KeyLeaf()
{
	// With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole key becomes the
	// leaf.
	const size_t slash = RegistryKey.rfind('\\');
	return std::string(RegistryKey.substr(slash + 1));
}

std::unique_ptr<platform::TKeyValueStore> OpenStore(const std::string &file)
{
	// An empty name is what RegistryStoreFile returns when no configuration folder was found.
	if (file.empty())
		RaiseGameError("TGRegistry.Create failed (no settings folder: neither XDG_CONFIG_HOME nor HOME names one)");
	std::string reason;
	auto store = platform::TKeyValueStore::Open(file, reason);
	if (!store)
		RaiseGameError("TGRegistry.Create failed (\"" + file + "\": " + reason + ")");
	return store;
}

} // namespace

std::string RegistryStoreFile()
{
	const auto home = platform::ConfigHomeFolder();
	if (!home)
		return std::string();
	return *home + "/Vantero Vista/" + KeyLeaf() + ".store";
}

TGRegistry::TGRegistry() : TGRegistry(RegistryStoreFile()) {}

TGRegistry::TGRegistry(const std::string &storeFile) : Store(OpenStore(storeFile)) {}

TGRegistry::~TGRegistry() = default;

int TGRegistry::ReadInteger(std::string_view name, int defaultValue) const
{
	return Store->Integer(name).value_or(defaultValue);
}

void TGRegistry::WriteInteger(std::string_view name, int value)
{
	if (!Store->SetInteger(name, value))
		RaiseGameError("TGRegistry.WriteInteger failed (" + std::string(name) + "): " + Store->LastFailure());
}

std::vector<uint8_t> TGRegistry::ReadBinary(std::string_view name) const
{
	// An absent value and an empty byte array both give an empty vector here; FindBinary tells
	// them apart.
	return Store->Bytes(name).value_or(std::vector<uint8_t>());
}

void TGRegistry::WriteBinary(std::string_view name, const std::vector<uint8_t> &bytes)
{
	if (!Store->SetBytes(name, bytes))
		RaiseGameError("TGRegistry.WriteBinary failed (" + std::string(name) + "): " + Store->LastFailure());
}

bool TGRegistry::ValueExists(std::string_view name) const
{
	return Store->Contains(name);
}

std::optional<std::vector<uint8_t>> TGRegistry::FindBinary(std::string_view name) const
{
	return Store->Bytes(name);
}

bool TGRegistry::TryWriteBinary(std::string_view name, const std::vector<uint8_t> &bytes)
{
	return Store->SetBytes(name, bytes);
}

const std::string &TGRegistry::StoreFile() const
{
	return Store->Path();
}

} // namespace vantero

/*
 * Checks that MachineHasGPU reads device folders built under the temp folder, and that the
 * VANTERO_RENDERER setting decides GLWorthTrying whatever the machine has.
 */
#include "platform/PRenderBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantero::platform {
namespace {

namespace fs = std::filesystem;

TEST(BackendChoice, OpenGLIsTriedOnlyWhereAGPUsDeviceNodeIsThere)
{
	struct TCase {
		const char *Name;
		std::vector<std::string> Nodes;  // files made in the devices folder ("dri/" makes the folder)
		bool GPU;
	};
	const TCase cases[] = {
		{"no device nodes (a container, a machine without a GPU)", {}, false},
		{"an empty DRM folder", {"dri/"}, false},
		{"a DRM render node", {"dri/renderD128"}, true},
		{"a DRM card node only", {"dri/card0"}, true},
		{"something else in the DRM folder", {"dri/by-path"}, false},
		{"NVIDIA's control node", {"nvidiactl"}, true},
		{"WSL's GPU node", {"dxg"}, true},
	};
	// The process id keeps concurrent runs from sharing one folder.
	const fs::path root = fs::temp_directory_path() / ("vantero-devices-" + std::to_string(::getpid()));
	for (const TCase &c : cases) {
		fs::remove_all(root);
		fs::create_directories(root);
		for (const std::string &node : c.Nodes) {
			const fs::path path = root / node;
			// A trailing slash marks a folder to create rather than a file.
			if (node.ends_with('/')) {
				fs::create_directories(path);
			} else {
				fs::create_directories(path.parent_path());
				// One newline, so the node exists as a regular file.
				std::ofstream(path).put('\n');
			}
		}
		EXPECT_EQ(MachineHasGPU(root), c.GPU) << c.Name;
	}
	fs::remove_all(root);
	EXPECT_FALSE(MachineHasGPU(root)) << "a devices folder that is not there";

	// The player's choice wins over what the machine has.
	const char *saved = std::getenv("VANTERO_RENDERER");
	::setenv("VANTERO_RENDERER", "gl", 1);
	EXPECT_TRUE(GLWorthTrying());
	::setenv("VANTERO_RENDERER", "software", 1);
	EXPECT_FALSE(GLWorthTrying());
	// Puts the variable back as it was before the test, or removes it, so later tests see the same
	// environment.
	if (saved)
		::setenv("VANTERO_RENDERER", saved, 1);
	else
		::unsetenv("VANTERO_RENDERER");
}

} // namespace
} // namespace vantero::platform

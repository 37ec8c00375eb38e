/*
 * Checks where the config and data folders lie and that folders are made on demand. The first test
 * sets the variables itself and compares names only; the others make real folders under the
 * scratch root of the fixture.
 */
#include "settings/paths.h"

#include "scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using PathsTest = ScratchHome;

TEST_F(PathsTest, FoldersFollowTheXdgVariablesWithHomeFallbacks) {
  setenv("HOME", "/home/u", 1);
  // An empty or a relative value counts as unset: "relative" gives /home/u/.config/vantu.
  struct Case {
    std::optional<std::string> config, data;  // nothing: unset
    std::string expectedConfig, expectedData;
  } const cases[] = {
      {"/x/cfg", "/x/dat", "/x/cfg/vantu", "/x/dat/vantu"},
      {std::nullopt, std::nullopt, "/home/u/.config/vantu", "/home/u/.local/share/vantu"},
      {"", "", "/home/u/.config/vantu", "/home/u/.local/share/vantu"},
      {"relative", "relative", "/home/u/.config/vantu", "/home/u/.local/share/vantu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedConfig + " " + c.config.value_or("(unset)"));
    // Nothing is restored afterwards, since SetUp sets both XDG variables again before each test
    // of this fixture.
    c.config ? setenv("XDG_CONFIG_HOME", c.config->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    c.data ? setenv("XDG_DATA_HOME", c.data->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(settings::ConfigDir(), c.expectedConfig);
    EXPECT_EQ(settings::DataDir(), c.expectedData);
  }
}

TEST_F(PathsTest, EnsureDirectoryMakesEveryMissingLevel) {
  const fs::path deep = root() / "a" / "b" / "c";
  EXPECT_TRUE(settings::EnsureDirectory(deep.string()));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(settings::EnsureDirectory(deep.string())) << "an existing folder is fine";

  // A regular file blocks the path both as its last level and as a parent.
  WriteFile(root() / "file", "x");
  EXPECT_FALSE(settings::EnsureDirectory((root() / "file").string()));
  EXPECT_FALSE(settings::EnsureDirectory((root() / "file" / "sub").string()));
}

TEST_F(PathsTest, DataFilePathMakesTheDataFolder) {
  EXPECT_EQ(settings::DataFilePath("DEFAULT.LOG"), (root() / "data" / "vantu" / "DEFAULT.LOG").string());
  EXPECT_TRUE(fs::is_directory(root() / "data" / "vantu"));
}

}  // namespace

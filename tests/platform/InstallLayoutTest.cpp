// Where the programs find their data and the installation's settings: the data folder beside the
// program folder (installed or in the build tree), and tessaly.conf with the administrator's
// override.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/ProductConfig.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::platform {
namespace {

using tessaly::testing::TempFolder;

TEST(ResourceFolder, IsTheDataFolderOfTheSamePrefixNeverTheCurrentDirectory) {
    // Three prefixes are laid out: usr is complete, bare has only a data folder with a longer
    // name, and file has a plain file where the folder should be.
    TempFolder temp;
    ASSERT_TRUE(makeDirectories(temp.file("usr/bin/")));
    ASSERT_TRUE(makeDirectories(temp.file("usr/share/tessaly/Res/")));
    ASSERT_TRUE(makeDirectories(temp.file("bare/bin/")));
    ASSERT_TRUE(makeDirectories(temp.file("bare/share/tessaly-other/")));
    ASSERT_TRUE(makeDirectories(temp.file("file/share/")));
    ASSERT_TRUE(writeFile(temp.file("file/share/tessaly"), "a file, not a folder"));
    ASSERT_TRUE(makeDirectories(temp.file("file/bin/")));

    EXPECT_EQ(resourceFolderFor(temp.file("usr/bin/")), temp.file("usr/share/tessaly/"));
    // The result ends in a slash whichever way the program folder is written, so file names can be
    // appended directly. An empty result means that no data folder was found.
    EXPECT_EQ(resourceFolderFor(temp.file("usr/bin")), temp.file("usr/share/tessaly/"));  // without the slash
    EXPECT_EQ(resourceFolderFor(temp.file("bare/bin/")), "");
    EXPECT_EQ(resourceFolderFor(temp.file("file/bin/")), "");
    EXPECT_EQ(resourceFolderFor(""), "");

    // A relative program folder is never resolved against the current directory.
    char previous[4096];
    // From inside usr, "bin/" would lead to the one prefix that has a data folder, so the empty
    // result below shows a refusal and not a failed search.
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(temp.file("usr").c_str()), 0);
    // An EXPECT, so that a failure still goes on to the line that restores the current directory,
    // which the whole process shares.
    EXPECT_EQ(resourceFolderFor("bin/"), "");
    ASSERT_EQ(::chdir(previous), 0);
}

TEST(ResourceFolder, TheTestProgramsFindTheBuildTreesDataFolder) {
    // The test programs lie one folder below the build's top, as the programs do.
    const std::string folder = resourceFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fileExists(folder + kProductConfigFileName)) << folder;
    EXPECT_TRUE(folder.ends_with("/share/tessaly/")) << folder;
}

TEST(ProductConfig, ReadsKeysOverEarlierValuesAndSkipsWhatItDoesNotKnow) {
    TempFolder temp;
    ASSERT_TRUE(writeFile(temp.file("shipped.conf"),
                          "# shipped\n"
                          "product-page = https://tessaly.test/\n"
                          "  support-email=help@tessaly.test  \r\n"
                          "update-manifest = https://updates.test/App_Update.xml\n"
                          "publisher-key = 00ff\n"
                          "not a setting\n"
                          "future-key = ignored\n"
                          "\n"
                          "social-page = https://social.test/a=b\n"));
    ASSERT_TRUE(writeFile(temp.file("override.conf"),
                          "update-manifest = https://mirror.test/App_Update.xml\n"
                          "publisher-key =\n"));
    ProductConfig config;
    ASSERT_TRUE(readProductConfig(temp.file("shipped.conf"), config));
    EXPECT_EQ(config.productPage, "https://tessaly.test/");
    EXPECT_EQ(config.supportEmail, "help@tessaly.test");
    EXPECT_EQ(config.socialPage, "https://social.test/a=b");  // only the first '=' separates
    EXPECT_EQ(config.publisherKey, "00ff");

    // The same object is passed again, so this file is laid over the values already read. A key
    // with nothing after '=' sets an empty value, which differs from a key that is absent.
    ASSERT_TRUE(readProductConfig(temp.file("override.conf"), config));
    EXPECT_EQ(config.updateManifest, "https://mirror.test/App_Update.xml");
    EXPECT_EQ(config.publisherKey, "");                      // an override may clear a value
    EXPECT_EQ(config.productPage, "https://tessaly.test/");  // keys it does not name stay

    const ProductConfig before = config;
    // A missing file gives false and must leave the earlier values alone, so a caller can go on
    // with the shipped settings when there is no override.
    EXPECT_FALSE(readProductConfig(temp.file("missing.conf"), config));
    EXPECT_EQ(config.updateManifest, before.updateManifest);
}

TEST(ProductConfig, TheOverrideIsReadAfterTheShippedFile) {
    const auto files = productConfigFiles();
    // Fatal, because the lines below index both entries. The order carries the meaning: each file
    // read writes over the values before it, so the system folder's file wins.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], resourceFolder() + kProductConfigFileName);
    EXPECT_EQ(files[1], systemConfigFolder() + kProductConfigFileName);
    EXPECT_TRUE(files[1].starts_with("/")) << files[1];
}

TEST(ProductConfig, PlaceholderAddressesAreTheReservedExampleHosts) {
    const struct {
        const char* address;
        bool placeholder;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"https://update.kestrane.example/release/App_Update.xml", true},
        {"https://example.com/App_Update.xml", true},
        {"http://www.EXAMPLE.org:8080/x", true},
        {"https://user@updates.example.net./x", true},
        {"https://updates.invalid/x", true},
        {"support@kestrane.example", true},
        {"mailto:help@example.com?subject=x", true},
        {"https://updates.kestrane.com/App_Update.xml", false},
        {"https://example.community/x", false},  // a real domain that only starts like one
        {"https://notexample.com/x", false},
        {"http://127.0.0.1:8080/App_Update.xml", false},
        {"http://[::1]:8080/App_Update.xml", false},
        {"help@kestrane.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPlaceholderAddress(c.address), c.placeholder) << c.address;
}

TEST(ProductConfig, TheShippedFileCarriesTodaysValuesAndLeavesUpdatesUnconfigured) {
    ProductConfig shipped;
    // Reads the file in the source tree, not the copy in the build's data folder, so the result
    // does not depend on how the build placed it.
    ASSERT_TRUE(readProductConfig(std::string(TESSALY_SOURCE_DIR) + "/data/tessaly.conf", shipped));
    EXPECT_NE(shipped.updateManifest.find("/release/tessaly-windows/App_Update.xml"), std::string::npos);
    // The address is filled in, yet counts as a placeholder because of its host. Giving the
    // shipped file a real update host makes this line fail, so the two have to change together.
    EXPECT_TRUE(isPlaceholderAddress(shipped.updateManifest));
    EXPECT_FALSE(shipped.productPage.empty());
    EXPECT_FALSE(shipped.socialPage.empty());
    EXPECT_FALSE(shipped.supportEmail.empty());
    // An Ed25519 public key has 32 bytes, each written as two digits. Only the length is checked
    // here, not the digits.
    EXPECT_EQ(shipped.publisherKey.size(), 64u);  // an Ed25519 key in hexadecimal
}

}  // namespace
}  // namespace tessaly::platform

// The user manual the menu opens: present in the data folder, readable without a network (nothing
// loaded from elsewhere), with every link inside it leading somewhere, and covering what a user
// asks about.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/FileSystem.h"

#ifndef TESSALY_RES_DIR
#error "TESSALY_RES_DIR must name the build's Res folder"
#endif

namespace {

std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

TEST(Manual, IsSelfContainedWithWorkingLinksAndCoversEveryTopic) {
    std::string html;
    ASSERT_TRUE(tessaly::platform::readFile(std::string(TESSALY_RES_DIR) + "/Operation manual/manual.html", html));

    // Nothing is fetched: no scripts, style sheets, pictures or frames from anywhere.
    EXPECT_FALSE(
        std::regex_search(html, std::regex(R"re(<(?:script|link|img|iframe|object|embed)\b)re", std::regex::icase)));
    EXPECT_EQ(html.find("url("), std::string::npos);

    const std::set<std::string> ids = matches(html, std::regex(R"re(\bid="([^"]+)")re"));
    for (const std::string& target : matches(html, std::regex(R"re(href="#([^"]*)")re")))
        EXPECT_TRUE(ids.count(target)) << "link to a missing section #" << target;
    for (const char* topic :
         {"adding", "passwords", "pages", "output", "settings", "command-line", "updates", "limits"})
        EXPECT_TRUE(ids.count(topic)) << "no section " << topic;
}

}  // namespace

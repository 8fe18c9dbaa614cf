// Libraries the program carries as bytes, opened from memory.
#include "platform/dynamic/SharedLibrary.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/http/HttpModuleBytes.h"
#include "platform/http/HttpServer.h"

namespace lumis::dynamic {
namespace {

TEST(SharedLibraryInMemory, BytesThatAreNoLibraryAreRefusedWithTheirName) {
  const std::vector<unsigned char> cases[] = {{}, {'n', 'o', 't', ' ', 'E', 'L', 'F'}, {0x7F, 'E', 'L', 'F', 2, 1, 1}};
  for (const auto& bytes : cases) {
    SharedLibrary library;
    std::string error;
    EXPECT_FALSE(library.OpenInMemory("liblumis-no-library.so", bytes, error)) << bytes.size();
    EXPECT_EQ(error.rfind("cannot load liblumis-no-library.so: ", 0), 0u) << error;
    std::string missing;
    void (*function)() = nullptr;
    EXPECT_FALSE(library.Bind(function, "lumis_http_new_server", missing));
  }
}

TEST(SharedLibraryInMemory, TheSameLibraryIsLoadedOnceAProcess) {
  // A second opening finds the first by its soname: the same function,
  // not a copy of the library with state of its own.
  decltype(&::lumis_http_new_server) first = nullptr, second = nullptr;
  std::string error, missing;
  SharedLibrary one, two;
  ASSERT_TRUE(one.OpenInMemory("liblumis-http.so", http::HttpModuleBytes(), error)) << error;
  ASSERT_TRUE(one.Bind(first, "lumis_http_new_server", missing)) << missing;
  ASSERT_TRUE(two.OpenInMemory("liblumis-http.so", http::HttpModuleBytes(), error)) << error;
  ASSERT_TRUE(two.Bind(second, "lumis_http_new_server", missing)) << missing;
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace lumis::dynamic

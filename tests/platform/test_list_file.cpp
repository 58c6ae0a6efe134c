#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "controls/failure.h"
#include "controls/list_file.h"
#include "platform/system_services.h"
#include "temp_folder.h"

namespace corvane::platform {
namespace {

using Mode = ListFileSystem::Mode;
using corvane::testing::TempFolder;

std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string OpenFailure(const std::string& path, Mode mode) {
  try {
    MakeSystemListFiles()->Open(path, mode);
  } catch (const Failure& failure) {
    return failure.description();
  }
  return "no failure";
}

class ListFiles : public ::testing::Test {
 protected:
  void WriteList(const std::string& path, Mode mode, std::initializer_list<const char*> lines) {
    auto file = files_->Open(path, mode);
    for (const char* line : lines) {
      file->Write(line);
      file->Write("\r\n");
    }
    file->Close();
  }

  TempFolder folder_;
  std::unique_ptr<ListFileSystem> files_ = MakeSystemListFiles();
};

TEST_F(ListFiles, AppendCreatesAMissingFileAndAddsAfterTheLastByte) {
  std::string path = folder_ / "list.txt";
  WriteList(path, Mode::Append, {"a.txt"});
  EXPECT_EQ(Content(path), "a.txt\r\n");
  WriteList(path, Mode::Append, {"b.txt", "c.txt"});
  EXPECT_EQ(Content(path), "a.txt\r\nb.txt\r\nc.txt\r\n");
  WriteList(path, Mode::Append, {});
  EXPECT_EQ(Content(path), "a.txt\r\nb.txt\r\nc.txt\r\n");
}

TEST_F(ListFiles, OutputCreatesOrEmptiesTheFile) {
  std::string path = folder_ / "list.txt";
  WriteList(path, Mode::Output, {});
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(Content(path), "");
  folder_.Write("list.txt", "old content that is longer\r\n");
  WriteList(path, Mode::Output, {"new"});
  EXPECT_EQ(Content(path), "new\r\n");
}

TEST_F(ListFiles, NewFileTakesTheUmask) {
  mode_t old = umask(027);
  WriteList(folder_ / "list.txt", Mode::Output, {});
  umask(old);
  struct stat info;
  ASSERT_EQ(stat((folder_ / "list.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ListFiles, EndsInsideLineWhenTheLastByteIsNoLineFeed) {
  struct Case {
    const char* content;  // nullptr: no file
    Mode mode;
    bool inside;
  };
  for (const Case& c : {Case{nullptr, Mode::Append, false}, Case{"", Mode::Append, false},
                        Case{"a\r\n", Mode::Append, false}, Case{"a\n", Mode::Append, false},
                        Case{"a\r", Mode::Append, true}, Case{"abc", Mode::Append, true},
                        Case{"abc", Mode::Output, false}}) {
    std::string path = folder_ / "list.txt";
    unlink(path.c_str());
    if (c.content != nullptr) folder_.Write("list.txt", c.content);
    auto file = files_->Open(path, c.mode);
    EXPECT_EQ(file->EndsInsideLine(), c.inside) << (c.content ? c.content : "(none)");
    file->Close();
  }
  auto device = files_->Open("/dev/null", Mode::Append);
  EXPECT_FALSE(device->EndsInsideLine());
}

// Writes gather in a buffer; pieces around and beyond its size must come out whole
// and in order.
TEST_F(ListFiles, LongListsComeOutByteExact) {
  std::string path = folder_ / "list.txt";
  std::string expected;
  {
    auto file = files_->Open(path, Mode::Output);
    for (int i = 0; i < 200000; ++i) {
      std::string name = "file" + std::to_string(i) + ".txt\r\n";
      if (i % 50000 == 7) name = std::string(65536 + i % 3 - 1, 'x') + "\r\n";
      file->Write(name);
      expected += name;
    }
    file->Close();
  }
  std::string content = Content(path);
  EXPECT_EQ(content.size(), expected.size());
  EXPECT_TRUE(content == expected);
}

TEST_F(ListFiles, DroppedWithoutCloseKeepsWhatWasWritten) {
  std::string path = folder_ / "list.txt";
  {
    auto file = files_->Open(path, Mode::Output);
    file->Write("a.txt\r\n");
  }
  EXPECT_EQ(Content(path), "a.txt\r\n");
}

TEST_F(ListFiles, FullDiskFailsOnWriteOrClose) {
  auto shortList = files_->Open("/dev/full", Mode::Output);
  shortList->Write("a.txt\r\n");
  try {
    shortList->Close();
    ADD_FAILURE() << "Close succeeded on a full device";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), "No space left on device");
  }

  auto longList = files_->Open("/dev/full", Mode::Append);
  try {
    for (int i = 0; i < 100000; ++i) longList->Write("file123456.txt\r\n");
    ADD_FAILURE() << "a megabyte went to a full device";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.description(), "No space left on device");
  }
  // The failure was reported once; closing afterwards does not report it again.
  EXPECT_NO_THROW(longList->Close());
}

TEST_F(ListFiles, TargetsThatCannotBeOpenedFail) {
  EXPECT_EQ(OpenFailure(folder_.path(), Mode::Append), "Is a directory");
  EXPECT_EQ(OpenFailure(folder_.path(), Mode::Output), "Is a directory");
  EXPECT_EQ(OpenFailure(folder_ / "missing/list.txt", Mode::Append), "No such file or directory");
  EXPECT_EQ(OpenFailure(folder_ / "missing/list.txt", Mode::Output), "No such file or directory");
  EXPECT_FALSE(Exists(folder_ / "missing"));
}

}  // namespace
}  // namespace corvane::platform

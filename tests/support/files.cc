// Test files: plain reads and writes, and self-removing directories under /tmp.
#include "support/files.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Opening with trunc replaces any earlier contents, and binary mode keeps bytes such as "\r\n"
// exactly as given; the path is returned so the call can stand where a path is expected.
std::string write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // Streaming the whole buffer copies every byte in one step; when the file could not be opened
  // nothing is copied.
  text << in.rdbuf();
  return text.str();
}

int make_socket(const std::string& path) {
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  if (sock < 0) throw std::runtime_error("cannot make a socket");
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // snprintf keeps the copy inside sun_path with its terminating zero, and the zeroed address
  // leaves every byte after it null.
  snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  if (bind(sock, reinterpret_cast<struct sockaddr*>(&address), sizeof address) != 0) {
    // The socket is closed before throwing, so a failed bind leaves no descriptor open.
    close(sock);
    throw std::runtime_error("cannot bind a socket to " + path);
  }
  return sock;
}

TempDirectory::TempDirectory() {
  const char* base = getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's with a unique suffix
  // and creates the directory in place.
  std::string name = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/tessary-test-XXXXXX";
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory in " + name);
  path_ = name;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDirectory::copy_in(const std::string& source, const std::string& name) const {
  // With no copy options, copy_file throws if the name already exists in the directory.
  std::filesystem::copy_file(source, file(name));
  return file(name);
}

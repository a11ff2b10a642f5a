#include "app/processstreams.h"

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace app {

namespace {

// Writes straight through to a C stream, as std::cout does in step with
// stdio: what was written is in the C stream at once, and a flush flushes it.
class FileBuffer : public std::streambuf {
  public:
    explicit FileBuffer(std::FILE *file) : m_file(file) {}

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return std::fputc(traits_type::to_char_type(c), m_file) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char *data, std::streamsize size) override {
        return std::streamsize(std::fwrite(data, 1, std::size_t(size), m_file));
    }
    int sync() override { return std::fflush(m_file) == 0 ? 0 : -1; }

  private:
    std::FILE *m_file;
};

} // namespace

std::ostream &standardOutput() {
    static FileBuffer buffer(stdout);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream &standardError() {
    static FileBuffer buffer(stderr);
    static std::ostream stream(&buffer);
    return stream;
}

} // namespace app

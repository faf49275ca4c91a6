// Read errors on demand for unit tests: the test binary is linked with fread and ferror
// wrapped (--wrap=fread, --wrap=ferror), so a file can fail part-way through, as one on a
// failing disk does, while the game's own code is unchanged.
#ifndef TESSARY_TESTS_READ_FAILURE_H
#define TESSARY_TESTS_READ_FAILURE_H

namespace read_failure {

// Lets reads hand out `allowed` more bytes in all; the read after them fails, and the
// stream it was made on then reports an error, until disarm().
void fail_after_bytes(long allowed);

// Lets every read succeed again.
void disarm();

}  // namespace read_failure

#endif

# libzip: the library alone, with deflate through zlib; no other compressions, no
# encryption libraries, no tools, tests, examples or manuals. CMake cannot read type sizes
# out of emscripten's output (it finds 7 for everything), so the two that libzip's
# sources use are given: off_t is 64 bits and size_t 32 bits in wasm32.
web_cmake "$SRC" \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4

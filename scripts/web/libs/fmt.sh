# fmt: the formatting library without its file and process helpers, docs or tests.
web_cmake "$SRC" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON -DFMT_OS=OFF

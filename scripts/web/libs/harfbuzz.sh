# HarfBuzz: the shaping library with its FreeType helpers, for SDL_ttf. No subsetter, no
# utilities, no GLib, ICU or GObject.
web_cmake "$SRC" \
  -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF

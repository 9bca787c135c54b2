# FreeType: the outline fonts the game ships (OpenType with CFF outlines; TrueType too)
# and the antialiasing renderer. No bzip2, no PNG glyphs, no HarfBuzz inside FreeType.
# Its build compiles every module; the module list below (picked up before the stock one)
# keeps the others out of the link. The font tables it may find compressed are inflated
# with the zlib built here (FreeType's own copy would clash with it in the link).
mkdir -p "$BUILD/include/freetype/config"
cat >"$BUILD/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
web_cmake "$SRC" \
  -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# Install rules: `cmake --install` puts the binary in bin/, its resources under share/mandala/, the
# launcher, the icons, the metainfo and the man page where desktops look for them. The installed
# binary finds share/mandala/resources beside its own folder (app/Options.cpp).
include(GNUInstallDirs)

set(MANDALA_APP_ID com.tintrell.mandala)
if(PROJECT_VERSION)
  set(MANDALA_VERSION ${PROJECT_VERSION})
else()
  set(MANDALA_VERSION 0.0.0)
endif()
target_compile_definitions(mandala PRIVATE MANDALA_VERSION="${MANDALA_VERSION}")

set(MANDALA_DESKTOP ${CMAKE_SOURCE_DIR}/resources/desktop)
install(TARGETS mandala RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/mandala/resources
        PATTERN desktop EXCLUDE)
install(FILES ${MANDALA_DESKTOP}/${MANDALA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MANDALA_DESKTOP}/${MANDALA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MANDALA_DESKTOP}/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${MANDALA_APP_ID}.svg)
foreach(size 48 64 128 256 512)
  install(FILES ${MANDALA_DESKTOP}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${MANDALA_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/mandala.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

if(MANDALA_TOOLS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools/appicon ${CMAKE_BINARY_DIR}/tools/appicon)
endif()

# An install into a fresh prefix: the launcher's command runs headless from there without
# --resources, the launcher and metainfo validate and the man page renders.
add_test(NAME install.prefix
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/install-check.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/install-check
          ${MANDALA_APP_ID} ${MANDALA_VERSION})
set_tests_properties(install.prefix PROPERTIES TIMEOUT 300 ENVIRONMENT "LANGUAGE=en")

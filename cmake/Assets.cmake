# The app's resources, built next to the binary (KELVORA_RESOURCE_DIR):
#   - the answer keys and the university table, checked and turned into C++ tables (kv_content);
#   - the fonts, copied from Debian's font packages under the names the app uses, with licences;
#   - every image, drawn by the generator kvgen from code and the texts under content/;
#   - the reference document.
set(KV_RES ${KELVORA_RESOURCE_DIR})
set(KV_CONTENT ${CMAKE_SOURCE_DIR}/content)

# Host tools are built optimised and without sanitizers whatever the build type, so that the
# resource build stays fast.
function(kv_host_tool target)
  set_target_properties(${target} PROPERTIES
    COMPILE_OPTIONS "-O2;-Wall;-Wextra;-Wno-unused-parameter"
    LINK_OPTIONS ""
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endfunction()

# --- data tables
add_executable(kvcontent tools/kvcontent.cpp tools/kvdata.cpp)
kv_host_tool(kvcontent)

file(GLOB KV_KEY_FILES CONFIGURE_DEPENDS ${KV_CONTENT}/keys/*.key)
set(KV_TABLES_CPP ${CMAKE_BINARY_DIR}/generated/content_tables.cpp)
add_custom_command(OUTPUT ${KV_TABLES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND kvcontent --keys ${KV_CONTENT}/keys --universities ${KV_CONTENT}/universities.txt
          --out ${KV_TABLES_CPP}
  DEPENDS kvcontent ${KV_KEY_FILES} ${KV_CONTENT}/universities.txt
  COMMENT "Checking the answer keys and the university table"
  VERBATIM)
add_library(kv_content STATIC ${KV_TABLES_CPP})
target_include_directories(kv_content PRIVATE ${CMAKE_SOURCE_DIR}/src)

# --- fonts: the app's name, then the Debian file and the package that ships it
set(KV_FONTS
  "impact.ttf|/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf|fonts-bebas-neue"
  "paragon.ttf|/usr/share/fonts/truetype/lato/Lato-Heavy.ttf|fonts-lato"
  "NexaB.otf|/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf|fonts-league-spartan"
  "Segoe UI Bold.ttf|/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf|fonts-open-sans"
  "CenturyG.ttf|/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf|fonts-urw-base35"
  "riffic.ttf|/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|fonts-comfortaa"
  "freeroad.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf|fonts-roboto-unhinted"
  "colvetica.ttf|/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf|fonts-urw-base35"
  "system-bold.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|fonts-dejavu-core")
# Faces the generator uses for the body text of the question images.
set(KV_BODY_FONTS
  "body|/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf|fonts-open-sans"
  "bodysemi|/usr/share/fonts/truetype/open-sans/OpenSans-Semibold.ttf|fonts-open-sans"
  "bodyitalic|/usr/share/fonts/truetype/open-sans/OpenSans-Italic.ttf|fonts-open-sans")

set(KV_FONT_OUTPUTS)
set(KV_FONT_COMMANDS)
set(KV_FONT_SOURCES)
set(KV_FONT_LIST "Fonts of Kelvora, copied from Debian's packages (licence of each beside it):\n")
foreach(entry ${KV_FONTS} ${KV_BODY_FONTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 package)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "Font ${file} is missing: install the Debian package ${package} "
                        "(tools/install-deps.sh installs everything in tools/packages.txt)")
  endif()
  list(APPEND KV_FONT_SOURCES "${file}" "/usr/share/doc/${package}/copyright")
endforeach()
foreach(entry ${KV_FONTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 package)
  get_filename_component(base "${file}" NAME)
  list(APPEND KV_FONT_OUTPUTS "${KV_RES}/${name}" "${KV_RES}/${name}.LICENSE.txt")
  list(APPEND KV_FONT_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${KV_RES}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy "/usr/share/doc/${package}/copyright" "${KV_RES}/${name}.LICENSE.txt")
  string(APPEND KV_FONT_LIST "${name}: ${base} from the Debian package ${package}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/generated/FONTS.txt.in "${KV_FONT_LIST}")
# Two of the licences refer to the Apache licence text that Debian keeps apart.
list(APPEND KV_FONT_OUTPUTS "${KV_RES}/FONTS.txt" "${KV_RES}/Apache-2.0.txt")
add_custom_command(OUTPUT ${KV_FONT_OUTPUTS}
  ${KV_FONT_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/generated/FONTS.txt.in ${KV_RES}/FONTS.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/common-licenses/Apache-2.0 ${KV_RES}/Apache-2.0.txt
  DEPENDS ${KV_FONT_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/Assets.cmake
  COMMENT "Copying the fonts"
  VERBATIM)

# --- images
find_package(Threads REQUIRED)
file(GLOB KV_GEN_SOURCES CONFIGURE_DEPENDS tools/kvgen/*.cpp tools/kvgen/*.h)
add_executable(kvgen ${KV_GEN_SOURCES} tools/kvdata.cpp)
target_include_directories(kvgen PRIVATE tools)
target_link_libraries(kvgen PRIVATE PkgConfig::SDL2 Threads::Threads)
kv_host_tool(kvgen)

set(KV_GEN_FONT_ARGS
  --font "impact=${KV_RES}/impact.ttf" --font "paragon=${KV_RES}/paragon.ttf"
  --font "nexa=${KV_RES}/NexaB.otf" --font "segoe=${KV_RES}/Segoe UI Bold.ttf"
  --font "century=${KV_RES}/CenturyG.ttf" --font "riffic=${KV_RES}/riffic.ttf"
  --font "freeroad=${KV_RES}/freeroad.ttf" --font "colvetica=${KV_RES}/colvetica.ttf"
  --font "bodybold=${KV_RES}/Segoe UI Bold.ttf")
foreach(entry ${KV_BODY_FONTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 role)
  list(GET parts 1 file)
  list(APPEND KV_GEN_FONT_ARGS --font "${role}=${file}")
endforeach()

file(GLOB_RECURSE KV_TEXT_SOURCES CONFIGURE_DEPENDS ${KV_CONTENT}/questions/* ${KV_CONTENT}/tests.txt)
set(KV_IMAGE_STAMP ${CMAKE_BINARY_DIR}/generated/images.stamp)
add_custom_command(OUTPUT ${KV_IMAGE_STAMP}
  COMMAND kvgen --content ${KV_CONTENT} --out ${KV_RES} --stamp ${KV_IMAGE_STAMP} ${KV_GEN_FONT_ARGS}
  DEPENDS kvgen ${KV_TEXT_SOURCES} ${KV_KEY_FILES} ${KV_FONT_OUTPUTS}
  COMMENT "Drawing the images"
  VERBATIM)

# --- the reference document and the pages it links to
file(GLOB KV_DOC_PAGES CONFIGURE_DEPENDS ${KV_CONTENT}/doc/*.html ${KV_CONTENT}/doc/*.css)
set(KV_DOC_OUTPUTS)
foreach(page ${KV_DOC_PAGES})
  get_filename_component(page_name ${page} NAME)
  add_custom_command(OUTPUT ${KV_RES}/doc/${page_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${KV_RES}/doc/${page_name}
    DEPENDS ${page}
    COMMENT "Copying the reference document page ${page_name}"
    VERBATIM)
  list(APPEND KV_DOC_OUTPUTS ${KV_RES}/doc/${page_name})
endforeach()

add_custom_target(assets DEPENDS ${KV_TABLES_CPP} ${KV_FONT_OUTPUTS} ${KV_IMAGE_STAMP}
                                 ${KV_DOC_OUTPUTS})

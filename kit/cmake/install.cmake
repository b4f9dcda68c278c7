# Installs the kit as a C++ library: the public headers, the static libraries,
# a CMake package (find_package(zuvanxl-kit), targets zxlkit::kit and
# zxlkit::<folder>) and a pkg-config file (pkg-config --static zuvanxl-kit).
# Everything here follows the libraries' own target_link_libraries.
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/link_order.cmake)

file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/include/libxl/version.h version_line
  REGEX "^#define ZXLKIT_VERSION_TEXT ")
string(REGEX MATCH "[0-9]+(\\.[0-9]+)*" ZXL_KIT_VERSION "${version_line}")

get_property(kit_libraries GLOBAL PROPERTY ZXL_KIT_LIBRARIES)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/zuvanxl-kit)

install(DIRECTORY include/ DESTINATION ${ZXL_KIT_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(TARGETS ${kit_libraries} kit EXPORT zuvanxl-kit-targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT zuvanxl-kit-targets NAMESPACE zxlkit:: DESTINATION ${package_dir})

set(ZXL_KIT_WITH_DEFLATE OFF)
if(DEFLATE_FOUND)
  set(ZXL_KIT_WITH_DEFLATE ON)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zuvanxl-kit-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/zuvanxl-kit-config.cmake INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zuvanxl-kit-config-version.cmake
  VERSION ${ZXL_KIT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zuvanxl-kit-config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/zuvanxl-kit-config-version.cmake DESTINATION ${package_dir})

# pkg-config: the prefix is found from the file's own place, so the tree can move.
set(ZXL_KIT_PC_REQUIRES "libzip expat zlib libgsf-1")
if(DEFLATE_FOUND)
  string(APPEND ZXL_KIT_PC_REQUIRES " libdeflate")
endif()
file(RELATIVE_PATH ZXL_KIT_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZXL_KIT_PC_TO_PREFIX "${ZXL_KIT_PC_TO_PREFIX}")
kit_link_order(link_order ${kit_libraries})
set(ZXL_KIT_PC_LIBS)
foreach(lib IN LISTS link_order)
  get_target_property(output_name ${lib} OUTPUT_NAME)
  string(APPEND ZXL_KIT_PC_LIBS " -l${output_name}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zuvanxl-kit.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zuvanxl-kit.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zuvanxl-kit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

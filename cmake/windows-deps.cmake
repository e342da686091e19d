# Included by project() in the Windows cross builds (see mingw-common.cmake).
# Cross-builds the third-party libraries with this build's own compilers into
# <build>/deps at configure time, so that find_package finds them the same way
# as on Linux: libpng from Debian's source package, GoogleTest
# from Debian's googletest sources. Windows programs (test discovery, ctest) run under Wine.
if(NOT PROJECT_NAME STREQUAL "Tamblor")
  return()  # the dependency builds themselves and try_compile projects
endif()

set(TAMBLOR_DEPS_PREFIX ${CMAKE_BINARY_DIR}/deps)
get_filename_component(tamblor_toolchain ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})

# Configures, builds and installs one CMake project into the deps prefix once;
# a stamp holding the source folder and options tells when to do it again.
function(tamblor_build_dependency name source)
  set(build ${TAMBLOR_DEPS_PREFIX}/build/${name})
  set(stamp ${TAMBLOR_DEPS_PREFIX}/${name}.stamp)
  set(key "${source};${ARGN}")
  if(EXISTS ${stamp})
    file(READ ${stamp} done)
    if(done STREQUAL key)
      return()
    endif()
  endif()
  message(STATUS "Cross-building ${name} from ${source}")
  file(REMOVE_RECURSE ${build})
  file(MAKE_DIRECTORY ${build})
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  set(configure ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${CMAKE_GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${tamblor_toolchain} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=${TAMBLOR_DEPS_PREFIX} -DCMAKE_INSTALL_LIBDIR=lib ${ARGN})
  set(compile ${CMAKE_COMMAND} --build ${build} -j ${jobs})
  set(install ${CMAKE_COMMAND} --install ${build})
  foreach(step configure compile install)
    execute_process(COMMAND ${${step}} OUTPUT_FILE ${build}-${step}.log
                    ERROR_FILE ${build}-${step}.log RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${name}: ${step} failed, see ${build}-${step}.log")
    endif()
  endforeach()
  file(WRITE ${stamp} "${key}")
endfunction()

# Unpacks the newest version of a Debian source package that the archive
# offers, of the upstream series given (shared by all Windows builds of the
# checkout), and puts its tree's path into <out>.
function(tamblor_debian_source out package series)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/windows/fetch-source.sh ${package} ${series}
                          ${CMAKE_SOURCE_DIR}/build/windows-sources/${package}
                  OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The ${package} sources could not be unpacked")
  endif()
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

# Static zlib only: the platform's default search would take its import library.
set(ZLIB_INCLUDE_DIR /usr/${TAMBLOR_MINGW_TRIPLE}/include CACHE PATH "")
set(ZLIB_LIBRARY /usr/${TAMBLOR_MINGW_TRIPLE}/lib/libz.a CACHE FILEPATH "")
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

tamblor_debian_source(libpng_source libpng1.6 1.6)
tamblor_build_dependency(libpng ${libpng_source}
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)
if(NOT DEFINED TAMBLOR_BUILD_TESTS OR TAMBLOR_BUILD_TESTS)
  tamblor_build_dependency(googletest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF)
endif()

list(APPEND CMAKE_FIND_ROOT_PATH ${TAMBLOR_DEPS_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} "${TAMBLOR_DEPS_PREFIX}/lib/pkgconfig:/usr/${TAMBLOR_MINGW_TRIPLE}/lib/pkgconfig")

# Test programs run under Wine, in a prefix of this build folder; test lists
# are read when ctest runs, so building needs no Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/windows/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

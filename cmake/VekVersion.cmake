# The program's version as its texts show it (About box, title block, table headers, grid
# files): the number, the release letter and the month of the release, in one place for every
# project that builds the resources (the program's and the fuzz targets').
get_filename_component(VEK_VERSION_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VEK_VERSION 1.0)
set(VEK_RELEASE_LETTER "a")
set(VEK_RELEASE_MONTH "December 2026")
set(VEK_VERSION_NUMBER "${VEK_VERSION}${VEK_RELEASE_LETTER}")

# resources/version.h in the project's generated headers.
function(vek_write_version_header)
  configure_file(${VEK_VERSION_SOURCE_DIR}/src/resources/version.h.in
                 ${PROJECT_BINARY_DIR}/generated/resources/version.h @ONLY)
endfunction()

# Who makes and answers for the releases (the package's maintainer, the changelog's and the
# copyright's name), and the release's day as the package's changelog writes it.
set(VEK_MAINTAINER "Seed 39087f1c maintainers <maintainers@users.noreply.c-seed-39087f1c.example>")
set(VEK_RELEASE_DATE "Tue, 01 Dec 2026 00:00:00 +0000")

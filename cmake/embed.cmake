# nomina_embed(<target> <files>...)
#
# Compiles text files of the current folder into a target. schema.sql becomes the std::string_view
# nomina::embedded::schema_sql of the header "embedded/schema_sql.hpp", which follows every change of the file.
function(nomina_embed target)
    foreach(file IN LISTS ARGN)
        cmake_path(GET file FILENAME name)
        string(MAKE_C_IDENTIFIER ${name} name)
        file(READ ${file} text)
        file(CONFIGURE OUTPUT generated/embedded/${name}.hpp @ONLY CONTENT [[
#pragma once

#include <string_view>

namespace nomina::embedded {
inline constexpr std::string_view @name@ = R"embedded(@text@)embedded";
}
]])
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endforeach()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()

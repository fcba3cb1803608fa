# Optimised builds get Debian's hardening flags, as dpkg-buildflags names them: fortified
# string and memory functions, stack protectors, a read-only relocation table and symbols
# bound at start. The package is built from such a build, so its executables carry them.
# Sanitizer and fuzz builds stay without them (fortified functions would hide the faults
# the sanitizers look for), and so do unoptimised builds (fortification needs -O).

option(KOV_HARDEN "Build optimised builds with Debian's hardening flags (dpkg-buildflags)" ON)

# The flags that hardening=+all adds to VARIABLE (CPPFLAGS, CXXFLAGS or LDFLAGS) over
# hardening=-all: the hardening flags alone, without -O2, -g and the like.
function(kov_hardening_flags variable result)
    foreach(mode on off)
        if(mode STREQUAL on)
            set(options hardening=+all)
        else()
            set(options hardening=-all)
        endif()
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${options}
                    ${KOV_DPKG_BUILDFLAGS} --get ${variable}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed")
        endif()
        separate_arguments(flags_${mode} UNIX_COMMAND "${flags}")
    endforeach()
    if(flags_off)
        list(REMOVE_ITEM flags_on ${flags_off})
    endif()
    set(${result} ${flags_on} PARENT_SCOPE)
endfunction()

if(KOV_HARDEN AND NOT KOV_SANITIZE AND NOT KOV_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    find_program(KOV_DPKG_BUILDFLAGS dpkg-buildflags)
    if(KOV_DPKG_BUILDFLAGS)
        kov_hardening_flags(CPPFLAGS kov_hardening_cppflags)
        kov_hardening_flags(CXXFLAGS kov_hardening_cxxflags)
        kov_hardening_flags(LDFLAGS kov_hardening_ldflags)
        add_compile_options(${kov_hardening_cppflags} ${kov_hardening_cxxflags})
        add_link_options(${kov_hardening_ldflags})
        string(JOIN " " shown ${kov_hardening_cppflags} ${kov_hardening_cxxflags}
               ${kov_hardening_ldflags})
        message(STATUS "Hardening flags: ${shown}")
    else()
        message(WARNING "dpkg-buildflags not found (package dpkg-dev, scripts/deps.sh): "
                        "building without hardening flags")
    endif()
endif()

# The layers of the project, lowest first. The engine, the platform, what several features share
# and the shell are named by their folders, the longest folder named here winning. Every other
# folder of src/ is one feature, whose targets say their kind: `KIND model` (records, stores and
# rules, no Widgets), `KIND parts` (widgets that its own screens and other features' screens
# draw alike, which other features' views link) or `KIND views` (screens, cards and dialogs).
# A target may link targets of its own layer and of the layers below, never one above; a
# feature's parts or views never link another feature's of the same kind, since features reach
# each other's screens through routes and views interfaces; and a model links no Widgets, not
# even through what it links. Tests and benchmarks stand outside the layers.
set(VELTRAM_LAYERS
    "engine:engine"
    "platform:platform"
    "shared:src/data,src/analytics,src/backend,src/routes,src/workspace,src/widgets,src/scopes"
    "models:"
    "parts:"
    "views:"
    "shell:src/app,host")
set(VELTRAM_FEATURES_FOLDER src)

# _veltram_layer_folders(<out> <entry>): the folders of one entry of VELTRAM_LAYERS, as a list.
function(_veltram_layer_folders out entry)
    string(REGEX REPLACE "^[^:]*:" "" folders "${entry}")
    string(REPLACE "," ";" folders "${folders}")
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# _veltram_layer_index(<out> <name>): the position of the named layer in VELTRAM_LAYERS.
function(_veltram_layer_index out name)
    set(index 0)
    foreach(layer IN LISTS VELTRAM_LAYERS)
        string(REGEX REPLACE ":.*" "" layer_name "${layer}")
        if(layer_name STREQUAL name)
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    message(FATAL_ERROR "No layer is called ${name}")
endfunction()

# _veltram_folder_layer(<layer> <feature> <relative>): the position in VELTRAM_LAYERS of the layer
# that holds a folder or file named relative to the repository (-1 outside the layers), and the
# feature it belongs to (empty if none; the layer is then -2).
function(_veltram_folder_layer layer_out feature_out relative)
    set(found -1)
    set(found_length -1)
    set(index 0)
    foreach(layer IN LISTS VELTRAM_LAYERS)
        _veltram_layer_folders(prefixes "${layer}")
        foreach(prefix IN LISTS prefixes)
            string(LENGTH "${prefix}" length)
            if((relative STREQUAL prefix OR relative MATCHES "^${prefix}/")
               AND length GREATER found_length)
                set(found ${index})
                set(found_length ${length})
            endif()
        endforeach()
        math(EXPR index "${index} + 1")
    endforeach()
    set(feature "")
    if(found LESS 0 AND relative MATCHES "^${VELTRAM_FEATURES_FOLDER}/([^/]+)/")
        set(feature "${CMAKE_MATCH_1}")
        set(found -2)
    endif()
    set(${layer_out} ${found} PARENT_SCOPE)
    set(${feature_out} "${feature}" PARENT_SCOPE)
endfunction()

# _veltram_place_of(<layer> <feature> <target>): the position of the target's layer in
# VELTRAM_LAYERS (-1 outside the layers), and the feature it belongs to (empty if none).
function(_veltram_place_of layer_out feature_out target)
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${folder}")
    _veltram_folder_layer(found feature "${relative}/")
    if(feature)
        get_target_property(kind ${target} VELTRAM_KIND)
        if(kind STREQUAL "model")
            _veltram_layer_index(found models)
        elseif(kind STREQUAL "parts")
            _veltram_layer_index(found parts)
        elseif(kind STREQUAL "views")
            _veltram_layer_index(found views)
        else()
            set(found -2)
        endif()
    endif()
    set(${layer_out} ${found} PARENT_SCOPE)
    set(${feature_out} "${feature}" PARENT_SCOPE)
endfunction()

# _veltram_targets_below(<out> <folder>): the targets declared in the folder and below it.
function(_veltram_targets_below out folder)
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    foreach(child IN LISTS children)
        _veltram_targets_below(below "${child}")
        list(APPEND targets ${below})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# _veltram_linked(<out> <target>): the targets the target links, directly, privately or through a
# generator expression, aliases resolved, imported ones among them.
function(_veltram_linked out target)
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    set(linked "")
    foreach(item IN LISTS direct interface)
        # Generator expressions and the markers of links made in other folders hold the names
        # among other words; only the words that name targets count.
        string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" words "${item}")
        foreach(word IN LISTS words)
            if(NOT TARGET ${word})
                continue()
            endif()
            get_target_property(aliased ${word} ALIASED_TARGET)
            if(aliased)
                set(word ${aliased})
            endif()
            list(APPEND linked ${word})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    set(${out} ${linked} PARENT_SCOPE)
endfunction()

# _veltram_reaches_widgets(<out> <target>): whether the target links Qt Widgets, through any
# number of the layers' own targets. Remembered per target.
function(_veltram_reaches_widgets out target)
    get_property(known GLOBAL PROPERTY "_veltram_widgets_${target}" SET)
    if(known)
        get_property(answer GLOBAL PROPERTY "_veltram_widgets_${target}")
        set(${out} ${answer} PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL PROPERTY "_veltram_widgets_${target}" FALSE)
    set(answer FALSE)
    _veltram_linked(linked ${target})
    foreach(dependency IN LISTS linked)
        get_target_property(imported ${dependency} IMPORTED)
        if(imported)
            if(dependency MATCHES "^Qt6::(Widgets|OpenGLWidgets|WebEngineWidgets)$")
                set(answer TRUE)
            endif()
        else()
            # Targets outside the layers (tests, helpers of the build) may link anything.
            _veltram_place_of(level feature ${dependency})
            if(level EQUAL -1)
                continue()
            endif()
            _veltram_reaches_widgets(below ${dependency})
            if(below)
                set(answer TRUE)
            endif()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY "_veltram_widgets_${target}" ${answer})
    set(${out} ${answer} PARENT_SCOPE)
endfunction()

# veltram_check_layers(): fails the configuration when a target breaks a rule of the layers.
# Called once every target is declared.
function(veltram_check_layers)
    foreach(layer IN LISTS VELTRAM_LAYERS)
        string(REGEX REPLACE ":.*" "" name "${layer}")
        list(APPEND names ${name})
        _veltram_layer_folders(prefixes "${layer}")
        foreach(prefix IN LISTS prefixes)
            if(NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${prefix}")
                message(FATAL_ERROR "The layer ${name} names ${prefix}, which is no folder")
            endif()
        endforeach()
    endforeach()
    _veltram_layer_index(views_level views)
    _veltram_layer_index(parts_level parts)
    _veltram_layer_index(models_level models)

    _veltram_targets_below(targets "${PROJECT_SOURCE_DIR}")
    set(violations "")
    foreach(target IN LISTS targets)
        _veltram_place_of(level feature ${target})
        if(level EQUAL -2)
            string(APPEND violations
                "\n  ${target} (feature ${feature}) says neither KIND model nor KIND views nor "
                "KIND parts")
            continue()
        endif()
        if(level LESS 0)
            continue()
        endif()
        list(GET names ${level} name)
        if(feature)
            set(name "${name} of ${feature}")
        endif()
        if(level EQUAL models_level)
            _veltram_reaches_widgets(widgets ${target})
            if(widgets)
                string(APPEND violations "\n  ${target} (${name}) links Qt Widgets")
            endif()
        endif()
        _veltram_linked(linked ${target})
        foreach(dependency IN LISTS linked)
            get_target_property(imported ${dependency} IMPORTED)
            if(imported)
                continue()
            endif()
            _veltram_place_of(dependency_level dependency_feature ${dependency})
            if(dependency_level LESS 0)
                continue()
            endif()
            list(GET names ${dependency_level} dependency_name)
            if(dependency_feature)
                set(dependency_name "${dependency_name} of ${dependency_feature}")
            endif()
            if(dependency_level GREATER level
               OR ((level EQUAL views_level OR level EQUAL parts_level)
                   AND dependency_level EQUAL level AND NOT feature STREQUAL dependency_feature))
                string(APPEND violations
                    "\n  ${target} (${name}) links ${dependency} (${dependency_name})")
            endif()
        endforeach()
    endforeach()
    if(violations)
        list(REVERSE names)
        list(JOIN names " → " order)
        message(FATAL_ERROR "A target breaks the layers:${violations}\n"
                            "Each layer links only itself and those after it: ${order}; "
                            "a feature's views or parts link no other feature's of the same "
                            "kind, and its models no Widgets")
    endif()
endfunction()

# veltram_check_includes(<root>): fails when a source under <root> includes a header of a layer
# above its own, or a folder below the features includes a feature's header. Each feature's
# sources count as its models, the lowest a feature reaches, so a feature may include another
# feature's headers (the target check keeps views from views) but never the shell's. A header
# compiles without a link, so the target check alone would let such an include through. Works in
# script mode: `scripts/lint.sh` runs it on the repository through `cmake/check_includes.cmake`.
function(veltram_check_includes root)
    _veltram_layer_index(models_level models)
    set(patterns "")
    foreach(layer IN LISTS VELTRAM_LAYERS)
        _veltram_layer_folders(prefixes "${layer}")
        foreach(prefix IN LISTS prefixes)
            list(APPEND patterns "${root}/${prefix}/*.h" "${root}/${prefix}/*.cpp")
        endforeach()
    endforeach()
    list(APPEND patterns "${root}/${VELTRAM_FEATURES_FOLDER}/*.h"
         "${root}/${VELTRAM_FEATURES_FOLDER}/*.cpp")
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${patterns})
    list(REMOVE_DUPLICATES files)
    set(violations "")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative "${root}" "${file}")
        _veltram_folder_layer(level feature "${relative}")
        if(feature)
            set(level ${models_level})
        endif()
        if(level LESS 0)
            continue()
        endif()
        file(STRINGS "${file}" includes REGEX "^#include \"[^\"]+/[^\"]+\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
            # The compiler looks in the repository first, then in the features' folder.
            if(EXISTS "${root}/${header}")
                set(included "${header}")
            elseif(EXISTS "${root}/${VELTRAM_FEATURES_FOLDER}/${header}")
                set(included "${VELTRAM_FEATURES_FOLDER}/${header}")
            else()
                continue()
            endif()
            get_filename_component(folder "${included}" DIRECTORY)
            if(NOT DEFINED "known_${folder}")
                _veltram_folder_layer(known included_feature "${folder}/")
                if(included_feature)
                    set(known ${models_level})
                endif()
                set("known_${folder}" ${known})
            endif()
            set(included_level ${known_${folder}})
            if(included_level GREATER level)
                string(APPEND violations "\n  ${relative} includes ${included}")
            endif()
        endforeach()
    endforeach()
    if(violations)
        message(FATAL_ERROR "A source includes a header of a layer above its own:${violations}\n"
                            "Below the features a folder knows no feature: the feature hands it "
                            "what it needs, as a service, a registration or a bound handler")
    endif()
endfunction()

# A feature's views interface is the header that declares what other features open of its
# screens, as a platform service its views install (`<feature>/<name>_views.h`). A feature whose
# sources include another's reaches that feature's screens at run time, with no link to show it.
# Those reaches form no cycle: what two features' screens both draw lives in the parts of one of
# them, and a page of one that another opens is handed what it opens back.
set(VELTRAM_VIEWS_INTERFACE "_views\\.h$")
# The reaches that still close a cycle, each "feature>feature", to be handed over in turn (a test
# names its own):
# - the launch hands a finished workout of a coach's task to the coach's cabinet;
# - the journal's muscle map opens a training program, which starts workouts.
if(NOT DEFINED VELTRAM_VIEWS_REACHES_BACK)
    set(VELTRAM_VIEWS_REACHES_BACK "workouts>coach" "workouts>programs")
endif()

# veltram_check_views_reach(<root>): fails when the features' views reach one another through
# their views interfaces in a cycle, apart from the reaches VELTRAM_VIEWS_REACHES_BACK names.
# Works in script mode, beside veltram_check_includes.
function(veltram_check_views_reach root)
    set(folder "${root}/${VELTRAM_FEATURES_FOLDER}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*.h" "${folder}/*.cpp")
    set(features "")
    set(named_back "")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative "${root}" "${file}")
        _veltram_folder_layer(level feature "${relative}")
        if(NOT feature)
            continue()
        endif()
        file(STRINGS "${file}" includes REGEX "^#include \"[^\"/]+/[^\"]+\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
            if(NOT header MATCHES "${VELTRAM_VIEWS_INTERFACE}"
               OR NOT EXISTS "${folder}/${header}")
                continue()
            endif()
            _veltram_folder_layer(level reached "${VELTRAM_FEATURES_FOLDER}/${header}")
            if(NOT reached OR reached STREQUAL feature)
                continue()
            endif()
            if("${feature}>${reached}" IN_LIST VELTRAM_VIEWS_REACHES_BACK)
                list(APPEND named_back "${feature}>${reached}")
                continue()
            endif()
            list(APPEND features ${feature} ${reached})
            if(NOT DEFINED "by_${feature}_${reached}")
                set("by_${feature}_${reached}" "${relative} includes ${header}")
                list(APPEND "reaches_${feature}" ${reached})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES features)
    list(SORT features)

    set(violations "")
    foreach(reach IN LISTS VELTRAM_VIEWS_REACHES_BACK)
        if(NOT reach IN_LIST named_back)
            string(APPEND violations "\n  ${reach} is named as reaching back, and no source does")
        endif()
    endforeach()
    foreach(feature IN LISTS features)
        foreach(reached IN LISTS "reaches_${feature}")
            # The way back from the reached feature, breadth first, each step's origin kept.
            set(queue ${reached})
            set(seen ${reached})
            set(found FALSE)
            while(queue AND NOT found)
                list(POP_FRONT queue current)
                foreach(next IN LISTS "reaches_${current}")
                    if(next IN_LIST seen)
                        continue()
                    endif()
                    list(APPEND seen ${next})
                    set("from_${next}" ${current})
                    if(next STREQUAL feature)
                        set(found TRUE)
                        break()
                    endif()
                    list(APPEND queue ${next})
                endforeach()
            endwhile()
            if(NOT found)
                continue()
            endif()
            set(steps "")
            set(step ${feature})
            while(NOT step STREQUAL reached)
                set(back ${from_${step}})
                list(PREPEND steps "${by_${back}_${step}}")
                set(step ${back})
            endwhile()
            list(JOIN steps "; " way_back)
            string(APPEND violations
                "\n  ${by_${feature}_${reached}}, and ${reached} reaches back: ${way_back}")
            foreach(name IN LISTS seen)
                unset("from_${name}")
            endforeach()
        endforeach()
    endforeach()
    if(violations)
        message(FATAL_ERROR "The features' views reach one another in a cycle:${violations}\n"
                            "Put what both draw in the parts of one of them (KIND parts), or "
                            "hand the page what it opens back")
    endif()
endfunction()

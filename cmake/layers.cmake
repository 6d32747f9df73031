# The layers of the project, lowest first, each with the folders that make it. A target belongs to
# the layer of the folder that declares it, the longest folder named here winning, so a new
# folder of src/ is a feature unless it is named. It may link targets of its own layer and of the
# layers below, never one above. Tests and benchmarks stand outside the layers.
set(VELTRAM_LAYERS
    "engine:engine"
    "platform:platform"
    "data:src/data"
    "backend:src/backend"
    "widgets:src/widgets"
    "features:src"
    "screens:src/screens"
    "app:src/app,host")

# _veltram_layer_folders(<out> <entry>): the folders of one entry of VELTRAM_LAYERS, as a list.
function(_veltram_layer_folders out entry)
    string(REGEX REPLACE "^[^:]*:" "" folders "${entry}")
    string(REPLACE "," ";" folders "${folders}")
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# _veltram_layer_of(<out> <folder>): the position of the folder's layer in VELTRAM_LAYERS, or -1.
function(_veltram_layer_of out folder)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${folder}")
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
    set(${out} ${found} PARENT_SCOPE)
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

# veltram_check_layers(): fails the configuration when a target links one of a higher layer,
# directly, privately or through a generator expression. Called once every target is declared.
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

    _veltram_targets_below(targets "${PROJECT_SOURCE_DIR}")
    set(violations "")
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} SOURCE_DIR)
        _veltram_layer_of(level "${folder}")
        if(level LESS 0)
            continue()
        endif()
        get_target_property(direct ${target} LINK_LIBRARIES)
        get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
        set(linked "")
        foreach(item IN LISTS direct interface)
            # Generator expressions and the markers of links made in other folders hold the
            # names among other words; only the words that name targets count.
            string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" words "${item}")
            foreach(word IN LISTS words)
                if(NOT TARGET ${word})
                    continue()
                endif()
                get_target_property(aliased ${word} ALIASED_TARGET)
                if(aliased)
                    set(word ${aliased})
                endif()
                get_target_property(imported ${word} IMPORTED)
                if(NOT imported)
                    list(APPEND linked ${word})
                endif()
            endforeach()
        endforeach()
        list(REMOVE_DUPLICATES linked)
        foreach(dependency IN LISTS linked)
            get_target_property(dependency_folder ${dependency} SOURCE_DIR)
            _veltram_layer_of(dependency_level "${dependency_folder}")
            if(dependency_level GREATER level)
                list(GET names ${level} name)
                list(GET names ${dependency_level} dependency_name)
                string(APPEND violations
                    "\n  ${target} (${name}) links ${dependency} (${dependency_name})")
            endif()
        endforeach()
    endforeach()
    if(violations)
        list(REVERSE names)
        list(JOIN names " → " order)
        message(FATAL_ERROR "A lower layer links a higher one:${violations}\n"
                            "Each layer links only itself and those after it: ${order}")
    endif()
endfunction()

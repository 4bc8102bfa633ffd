# Adds every immediate sub-folder of the current source folder that has a CMakeLists.txt.
function(kelvira_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# kelvira_layer_view(<target> <path>...): the target's include root is a folder in the build
# tree holding links to only these paths of client/ (folders or single headers), so an include
# of a layer the target may not use does not resolve and the build fails.
function(kelvira_layer_view target)
    kelvira_layer_view_of(client ${target} ${ARGN})
endfunction()

# kelvira_server_layer_view(<target> <path>...): the same for a layer of server/.
function(kelvira_server_layer_view target)
    kelvira_layer_view_of(server ${target} ${ARGN})
endfunction()

# kelvira_layer_view_of(<root> <target> <path>...): the view over paths of the folder <root>.
function(kelvira_layer_view_of root target)
    set(view ${CMAKE_BINARY_DIR}/layer-views/${target})
    file(REMOVE_RECURSE ${view})
    foreach(path ${ARGN})
        get_filename_component(parent ${view}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${root}/${path} ${view}/${path} SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${view})
    else()
        target_include_directories(${target} PUBLIC ${view})
    endif()
endfunction()

# One object library per layer. Object libraries keep every translation unit in every program, so a
# class that is only registered in its source file still reaches the class registry.

set(FW_LAYERS "" CACHE INTERNAL "")

# fw_layer(NAME DIR [DEP]): the layer NAME holds every .cpp below DIR; DEP is the layer before it.
function(fw_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(deps ${ARGN})
  set(chain ${name})
  foreach(d IN LISTS deps)
    list(APPEND chain ${FW_CHAIN_${d}})
  endforeach()
  if(sources)
    add_library(fw_${name} OBJECT ${sources})
    target_include_directories(fw_${name} PUBLIC ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})
    target_link_libraries(fw_${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
    if(TARGET pugixml::pugixml)
      target_link_libraries(fw_${name} PUBLIC pugixml::pugixml)
    endif()
    foreach(d IN LISTS deps)
      if(TARGET fw_${d})
        add_dependencies(fw_${name} fw_${d})
      endif()
    endforeach()
    fw_precompile(fw_${name})
    set(FW_HAS_${name} TRUE CACHE INTERNAL "")
  else()
    set(FW_HAS_${name} FALSE CACHE INTERNAL "")
  endif()
  set(FW_CHAIN_${name} ${chain} CACHE INTERNAL "")
  set(FW_LAYERS ${FW_LAYERS} ${name} CACHE INTERNAL "")
endfunction()

# The standard headers every unit includes, precompiled once per target.
function(fw_precompile target)
  if(FW_PCH)
    target_precompile_headers(${target} PRIVATE <algorithm> <functional> <map> <memory> <string>
                              <type_traits> <unordered_map> <vector>)
  endif()
endfunction()

# fw_link_layers(TARGET LAYER): links TARGET with LAYER, every layer below it and the resources.
function(fw_link_layers target layer)
  foreach(l IN LISTS FW_CHAIN_${layer})
    if(FW_HAS_${l})
      target_link_libraries(${target} PRIVATE fw_${l})
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  if(TARGET pugixml::pugixml)
    target_link_libraries(${target} PRIVATE pugixml::pugixml)
  endif()
  # The resources register themselves with the named-resource registry of the classes layer.
  if(TARGET fw_resources AND "classes" IN_LIST FW_CHAIN_${layer})
    target_link_libraries(${target} PRIVATE fw_resources)
  endif()
endfunction()

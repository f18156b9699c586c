# ucHyperListNG and its classes. Paths relative to controls/.
list(APPEND CONTROLS_CORE_SOURCES
  listview/core/blend_color.cpp
  listview/core/hl20_codec.cpp
  listview/core/list_find.cpp
  listview/core/list_item.cpp
  listview/core/list_model.cpp
  listview/core/list_sort.cpp
  listview/core/hls.cpp
  listview/core/row_bands.cpp
  listview/core/store_alias.cpp
  listview/core/text_rules.cpp)
list(APPEND CONTROLS_WIN32_SOURCES
  listview/ansi_text.cpp
  listview/display_info.cpp
  listview/gxm_subclass.cpp
  listview/image_list_slot.cpp
  listview/list_hub.cpp
  listview/list_window.cpp
  listview/list_custom_draw.cpp
  listview/list_drag.cpp
  listview/list_edit.cpp
  listview/skin/header_text_layout.cpp
  listview/skin/image_drag.cpp
  listview/skin/render.cpp
  listview/skin/skin_header.cpp
  listview/skin/skin_scrollbars.cpp
  listview/skin/store_dc.cpp
  listview/skin/xp_header.cpp
  listview/uc_hyper_list_ng_skins.cpp
  listview/locale_search.cpp
  listview/locale_text_rules.cpp
  listview/uc_hyper_list_ng.cpp
  listview/uc_hyper_list_ng_appearance.cpp
  listview/uc_hyper_list_ng_columns.cpp
  listview/uc_hyper_list_ng_file.cpp
  listview/uc_hyper_list_ng_items.cpp
  listview/uc_hyper_list_ng_persist.cpp)

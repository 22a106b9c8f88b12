# Placeholder until the resource build lands: no assets yet, and the data accessors are empty.
add_custom_target(assets)
add_library(kv_content INTERFACE)

// The font file named by KV_BUILTIN_FONT (set by the build), included byte for byte.
#include "platform/resources/builtin_font.h"

#ifndef KV_BUILTIN_FONT
#error "the build names the built-in font file in KV_BUILTIN_FONT"
#endif

asm(".section .rodata\n"
    ".balign 16\n"
    ".globl kv_builtin_font_begin\n"
    ".hidden kv_builtin_font_begin\n"
    ".globl kv_builtin_font_end\n"
    ".hidden kv_builtin_font_end\n"
    "kv_builtin_font_begin:\n"
    ".incbin \"" KV_BUILTIN_FONT
    "\"\n"
    "kv_builtin_font_end:\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const unsigned char kv_builtin_font_begin[];
extern "C" const unsigned char kv_builtin_font_end[];

namespace kv {

const unsigned char* builtinFontData() { return kv_builtin_font_begin; }
size_t builtinFontSize() {
  return static_cast<size_t>(kv_builtin_font_end - kv_builtin_font_begin);
}

}  // namespace kv

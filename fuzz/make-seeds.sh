#!/usr/bin/env bash
# Writes the seed corpus of each fuzz target into fuzz/corpus/<target>/: the inputs of
# the end-to-end cases and the edge cases of the unit tests. Each seed is named after
# what it holds; run again after adding a line below. (The case-file reader's target
# also starts from the case files in conform/cases, which tools/stages/fuzz.sh adds.)
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p corpus && cd corpus
mkdir -p parse_real format_fixed dialogue case_file

# seed DIR NAME BYTES (printf escapes)
seed() { printf -- "$3" >"$1/$2"; }

# parse_real: a token, as ReadReal cuts it.
while read -r name token; do
  seed parse_real "$name" "$token"
done <<'TOKENS'
empty
plus_five +5
point_five .5
five_point 5.
lone_point .
e_five e5
minus_point -.
minus_zero -0
lone_plus +
lone_minus -
e_without_digit 1e
e_plus_without_digit 1e+
e_then_letter 1e5x
digits_then_letter 12x
lone_e e
upper_e_negative 1E-5
exponent_leading_zero 1e+05
letter_d 1D5
comma 2,3
hexadecimal 0x10
dollar $1F
high_byte 1\x80
fraction_then_letter 12.5x
two_points 1.2.3
exponent_two_signs 1e-+5
one_tenth 0.1
ten_to_minus_30 1e-30
pi 3.14159265358979323846
ten_to_300 1e300
ten_to_400 1e400
below_the_largest 1.1e4932
just_above_the_largest 1.2e4932
ten_to_5000 1e5000
ten_to_5120 1e5120
minus_ten_to_5120 -1e5120
huge_exponent 1e10000000000000000000
subnormal 1e-4950
underflow_to_zero 1e-5000
zero_with_huge_exponent -0.000e5120
exponent_leading_zeros 1e0000000002
largest_64_bit 18446744073709551615
above_64_bit 18446744073709551619
largest_double 1.7976931348623158e308
smallest_double 5e-324
leading_spaces \x20\x20\x207
sixty_four_digits 1234567890123456789012345678901234567890123456789012345678901234
sixty_three_digits_and_e 000000000000000000000000000000000000000000000000000000000000001e
TOKENS

# format_fixed: significand (8 bytes) and sign with exponent (2 bytes), little-endian,
# then width and decimals (2 bytes each).
le() {  # HEX BYTES -> printf escapes, little-endian
  local hex=$1 count=$2 out="" i
  hex=$(printf "%0$((count * 2))s" "$hex" | tr ' ' 0)
  for ((i = count - 1; i >= 0; i--)); do out+="\\x${hex:$((i * 2)):2}"; done
  printf '%s' "$out"
}
while read -r name significand exponent width decimals; do
  seed format_fixed "$name" "$(le "$significand" 8)$(le "$exponent" 2)$(le "$(printf %x "$width")" 2)$(le "$(printf %x "$decimals")" 2)"
done <<'VALUES'
zero 0 0 8 3
minus_zero 0 8000 8 3
one 8000000000000000 3fff 8 3
minus_two 8000000000000000 c000 8 3
two_and_a_half a000000000000000 4000 8 3
two_and_a_half_no_decimals a000000000000000 4000 8 0
minus_two_and_a_half_bare a000000000000000 c000 0 1
one_third aaaaaaaaaaaaaaab 3ffd 8 3
two_thirds aaaaaaaaaaaaaaab 3ffe 8 3
tie_sixteenth 8000000000000000 3ffb 8 3
minus_half 8000000000000000 bffe 8 0
ten_to_7 9896800000000000 4016 8 3
ten_to_17 b1a2bc2ec5000000 4037 8 3
ten_to_18 de0b6b3a76400000 403a 8 3
below_two_to_120 ffffffffffffffff 4076 8 3
two_to_120 8000000000000000 4077 8 3
two_to_120_width_12 8000000000000000 4077 12 3
two_to_120_width_30 8000000000000000 4077 30 3
largest_finite ffffffffffffffff 7ffe 8 3
smallest_normal 8000000000000000 1 8 3
smallest_subnormal 1 0 0 216
plus_infinity 8000000000000000 7fff 8 3
minus_infinity 8000000000000000 ffff 8 3
quiet_nan c000000000000000 7fff 8 3
signalling_nan a000000000000000 ffff 8 3
widest_field 8000000000000000 3fff 300 300
most_decimals aaaaaaaaaaaaaaab 3ffd 255 216
unnormal 4000000000000000 4000 8 3
pseudo_denormal 8000000000000000 0 8 3
pseudo_infinity 0 7fff 8 3
pseudo_nan 4000000000000001 7fff 8 3
unnormal_zero 0 4000 8 3
VALUES

# dialogue: the standard input, then the set-up bytes read from the end (zeros: no
# failure, output to a file).
setup_plain='\x00\x00\x00\x00\x00'
while read -r name input; do
  seed dialogue "$name" "$input$setup_plain"
done <<'INPUTS'
empty
root 2 4\n\n
root_crlf 2 4\r\n\r\n
every_x 0 0\n\n
no_x 0 5\n\n
minus_zero -1 0\n\n
rejected 2,4\n5\n
rejected_then_number 2, 3\n
hexadecimal 0x10 2\n
overflow 1e400 2\n
invalid 1e6000 -1e6000\n\n
infinite_root 1 1e6000\n\n
rejected_then_overflow abc 1e400\n
end_of_input_byte 12\x1a34\n
end_of_input_first \x1a2 4\n\n
no_line_end 7 22
controls \x00\x012\x0b\x0c\x1b4\x1f \x08\n\n
high_byte 2\xe9 4\n\n
lines_between \n\n\r\n2\n\n\n4\n\n
tabs \t2\t\t4\t\n\n
three_numbers 2 4 9 9 junk\n\n
long_run 1111111111111111111111111111111111111111111111111111111111111111111111111111111111\n\n
split_token 000000000000000000000000000000000000000000000000000000000000001e5\n
big_quotient 1 1e300\n\n
largest_double 1.7976931348623158e308 -1.7976931348623158e308\n\n
narrowing_overflow 1.7976931348623159e308 1\n
subnormal_b 0 1e-320\n\n
small_a 5e-324 -1\n\n
INPUTS
# The same input with a failing read before the second piece, and with the first
# write failing (error number, position, cut seed, flags).
seed dialogue read_failure '2 4\n\n\x03\x01\x00\x00\x00\x00\x02'
seed dialogue write_failure '2 4\n\n\x05\x00\x00\x00\x00\x00\x08'
seed dialogue console_single_bytes '2 4\n\n\x00\x00\x00\x00\x01'

# case_file: the reader's shapes and mistakes, as people write case files.
seed case_file script 'case a\nstdin-from: terminal\nstdout-to: terminal\nawait: "Zadejte"\nsend: "2 4\\r\\n"\nquiet: 50\nstop\ncontinue\nend-input: no\n'
seed case_file continued_value 'case a\nstdin: "2 "\n  "4\\n" * 3 "\\x1a"\nstdout: "Zadejte a,b:"\nexit: signal 6\n'
seed case_file placeholders 'case a\nplatforms: linux windows\nstderr-match: "I/O error {EPIPE}\\."\nexit: {INTERRUPTED}\n'
seed case_file windows_parent 'case a\nwindows-parent: input=pipe-closed,exit-code\nprogram-name: "r\\xc3\\xa9"\nprogram-path-length: 274\ntimeout: 5\n'
seed case_file key_twice 'case a\nstdout: "x"\nstdout: "y"\n'
seed case_file raw_bytes 'case \x01\x9b\nst\xffdin: "\\q"\n'
seed case_file platform_values '# values\nplatform windows\nRUNNER: "wine"\nEPIPE: "233"\nplatform linux\nEXE: ""\n'

# Writes OUTPUT, a maskable variant of the SVG icon SOURCE (256x256): the icon's background
# colours fill the whole square, and the icon sits in the middle at 5/8 of the side, inside the
# circle every launcher's mask keeps.
file(READ ${SOURCE} icon)
string(REGEX REPLACE "<\\?xml[^>]*>" "" icon "${icon}")
file(WRITE ${OUTPUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\
<defs><linearGradient id=\"maskable-bleed\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\
<stop offset=\"0\" stop-color=\"#3a2f78\"/><stop offset=\"1\" stop-color=\"#1a1638\"/></linearGradient></defs>\
<rect width=\"512\" height=\"512\" fill=\"url(#maskable-bleed)\"/>\
<g transform=\"translate(96 96) scale(1.25)\">${icon}</g></svg>\n")

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix %@ पर अपना डेटा फ़ोल्डर नहीं बना सका।</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix को अपने डेटा के लिए कोई फ़ोल्डर नहीं मिला।</translation>
    </message>
  </context>
</TS>

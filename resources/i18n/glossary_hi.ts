<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>शब्दावली तैयार नहीं की जा सकी: %@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>शब्दावली फ़ाइल सहेजी नहीं जा सकी: %@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>%@ के लिए कोई शब्दावली डेटा प्रकाशित नहीं है।</translation>
    </message>
  </context>
</TS>

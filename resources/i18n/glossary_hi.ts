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
    <message>
      <source>The dictionary download stalled: no data arrived for too long. Check your network connection and click Retry.</source>
      <translation>शब्दकोश डाउनलोड रुक गया: बहुत देर तक कोई डेटा नहीं आया। अपना नेटवर्क कनेक्शन जाँचें और “फिर से कोशिश करें” पर क्लिक करें।</translation>
    </message>
    <message>
      <source>The dictionary download was stopped: the server's answer is far larger than any dictionary. Click Retry to try again.</source>
      <translation>शब्दकोश डाउनलोड रोक दिया गया: सर्वर का जवाब किसी भी शब्दकोश से कहीं बड़ा है। दोबारा आज़माने के लिए “फिर से कोशिश करें” पर क्लिक करें।</translation>
    </message>
  </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Settings cannot be saved</source>
      <translation>सेटिंग्स सहेजी नहीं जा सकतीं</translation>
    </message>
    <message>
      <source>Settings not saved: cannot write %1$@ (%2$@).</source>
      <translation>सेटिंग्स सहेजी नहीं गईं: %1$@ में नहीं लिखा जा सकता (%2$@)।</translation>
    </message>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix %@ पर अपना डेटा फ़ोल्डर नहीं बना सका।</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix को अपने डेटा के लिए कोई फ़ोल्डर नहीं मिला।</translation>
    </message>
    <message>
      <source>Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you quit Velarix and are all saved with the next change once the file can be written.</source>
      <translation>Velarix “%1$@” में नहीं लिख सका: %2$@। आपके बदलाव Velarix बंद करने तक लागू रहेंगे, और फ़ाइल में फिर से लिखा जा सकने पर अगले बदलाव के साथ सभी सहेज लिए जाएँगे।</translation>
    </message>
    <message>
      <source>no permission to change the file or its folder</source>
      <translation>फ़ाइल या उसके फ़ोल्डर को बदलने की अनुमति नहीं है</translation>
    </message>
    <message>
      <source>system error: %@</source>
      <translation>सिस्टम त्रुटि: %@</translation>
    </message>
    <message>
      <source>the disk is full</source>
      <translation>डिस्क भर गई है</translation>
    </message>
    <message>
      <source>the disk reported an input/output error</source>
      <translation>डिस्क ने इनपुट/आउटपुट त्रुटि बताई</translation>
    </message>
    <message>
      <source>the file system is read-only</source>
      <translation>फ़ाइल सिस्टम केवल पढ़ने के लिए है</translation>
    </message>
    <message>
      <source>the written copy came out incomplete</source>
      <translation>लिखी गई प्रति अधूरी रह गई</translation>
    </message>
  </context>
</TS>

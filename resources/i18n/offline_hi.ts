<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ bytes</source>
      <translation>%@ बाइट</translation>
    </message>
    <message>
      <source>%@ engine stopped.</source>
      <translation>“%@” इंजन रुक गया।</translation>
    </message>
    <message>
      <source>%@ engine stopped: %@</source>
      <translation>“%@” इंजन रुक गया: %@</translation>
    </message>
    <message>
      <source>%@ engine took too long to load.</source>
      <translation>“%@” इंजन को लोड होने में बहुत समय लगा।</translation>
    </message>
    <message>
      <source>%dh %dm</source>
      <translation>%d घंटे %d मिनट</translation>
    </message>
    <message>
      <source>%dm %ds</source>
      <translation>%d मिनट %d सेकंड</translation>
    </message>
    <message>
      <source>%ds</source>
      <translation>%d सेकंड</translation>
    </message>
    <message>
      <source>1h %dm</source>
      <translation>1 घंटा %d मिनट</translation>
    </message>
    <message>
      <source>A paragraph is too long for the offline engine. Split it into shorter paragraphs and translate again.</source>
      <translation>एक अनुच्छेद ऑफ़लाइन इंजन के लिए बहुत लंबा है। इसे छोटे अनुच्छेदों में बाँटें और फिर से अनुवाद करें।</translation>
    </message>
    <message>
      <source>Bundled llama.cpp could not be unpacked.</source>
      <translation>शामिल llama.cpp को अनपैक नहीं किया जा सका।</translation>
    </message>
    <message>
      <source>Bundled llama.cpp was not found in the app.</source>
      <translation>ऐप में शामिल llama.cpp नहीं मिला।</translation>
    </message>
    <message>
      <source>Downloading EuroLLM model…</source>
      <translation>EuroLLM मॉडल डाउनलोड हो रहा है…</translation>
    </message>
    <message>
      <source>Downloading Hy-MT2 model…</source>
      <translation>Hy-MT2 मॉडल डाउनलोड हो रहा है…</translation>
    </message>
    <message>
      <source>Downloading LMT-60 model…</source>
      <translation>LMT-60 मॉडल डाउनलोड हो रहा है…</translation>
    </message>
    <message>
      <source>Install failed.</source>
      <translation>इंस्टॉल विफल रहा।</translation>
    </message>
    <message>
      <source>No free port was found for the offline engine.</source>
      <translation>ऑफ़लाइन इंजन के लिए कोई खाली पोर्ट नहीं मिला।</translation>
    </message>
    <message>
      <source>The %1$@ model download has the wrong size: expected %2$@, received %3$@.</source>
      <translation>“%1$@” इंजन के मॉडल के डाउनलोड का आकार गलत है: अपेक्षित %2$@, प्राप्त %3$@।</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file.</source>
      <translation>“%@” इंजन अपनी मॉडल फ़ाइल नहीं खोल सका।</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file: %@.</source>
      <translation>“%@” इंजन अपनी मॉडल फ़ाइल नहीं खोल सका: %@।</translation>
    </message>
    <message>
      <source>The folder %1$@ could not be created: %2$@</source>
      <translation>फ़ोल्डर %1$@ नहीं बनाया जा सका: %2$@</translation>
    </message>
    <message>
      <source>The llama.cpp runtime could not be moved to %1$@: %2$@</source>
      <translation>llama.cpp रनटाइम को %1$@ में नहीं ले जाया जा सका: %2$@</translation>
    </message>
    <message>
      <source>The model could not be moved to %1$@: %2$@</source>
      <translation>मॉडल को %1$@ में नहीं ले जाया जा सका: %2$@</translation>
    </message>
    <message>
      <source>The model download failed: the server answered with HTTP status %@.</source>
      <translation>मॉडल डाउनलोड विफल रहा: सर्वर ने HTTP स्थिति %@ के साथ उत्तर दिया।</translation>
    </message>
    <message>
      <source>The model download stalled: no data arrived for too long. Check your network connection and install again.</source>
      <translation>मॉडल डाउनलोड रुक गया: बहुत देर तक कोई डेटा नहीं आया। अपना नेटवर्क कनेक्शन जाँचें और फिर से इंस्टॉल करें।</translation>
    </message>
    <message>
      <source>The model download was stopped: the server sent more data than the model holds. Install again to try once more.</source>
      <translation>मॉडल का डाउनलोड रोक दिया गया: सर्वर ने मॉडल के आकार से अधिक डेटा भेजा। फिर से कोशिश करने के लिए दोबारा इंस्टॉल करें।</translation>
    </message>
    <message>
      <source>The model file of the %@ engine is damaged. Open Settings → Translation → AI Provider and click Reinstall to repair it.</source>
      <translation>“%@” इंजन की मॉडल फ़ाइल क्षतिग्रस्त है। सेटिंग्स → अनुवाद → AI प्रदाता खोलें और इसे ठीक करने के लिए “फिर से इंस्टॉल करें” पर क्लिक करें।</translation>
    </message>
    <message>
      <source>The permissions of %1$@ could not be set: %2$@</source>
      <translation>%1$@ की अनुमतियाँ सेट नहीं की जा सकीं: %2$@</translation>
    </message>
    <message>
      <source>The selected offline engine is not installed. Open Settings → Translation → AI Provider and click Install Offline Engine.</source>
      <translation>चयनित ऑफ़लाइन इंजन इंस्टॉल नहीं है। सेटिंग्स → अनुवाद → AI प्रदाता खोलें और “ऑफ़लाइन इंजन इंस्टॉल करें” पर क्लिक करें।</translation>
    </message>
    <message>
      <source>Unpacking llama.cpp…</source>
      <translation>llama.cpp अनपैक हो रहा है…</translation>
    </message>
    <message>
      <source>permission denied</source>
      <translation>अनुमति अस्वीकृत</translation>
    </message>
    <message>
      <source>the file is missing</source>
      <translation>फ़ाइल मौजूद नहीं है</translation>
    </message>
  </context>
</TS>

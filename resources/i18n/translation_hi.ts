<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>A network error occurred (code %d).</source>
      <translation>नेटवर्क त्रुटि हुई (कोड %d)।</translation>
    </message>
    <message>
      <source>A secure connection to the server could not be made.</source>
      <translation>सर्वर से सुरक्षित कनेक्शन नहीं बन सका।</translation>
    </message>
    <message>
      <source>A server with the specified hostname could not be found.</source>
      <translation>निर्दिष्ट होस्टनाम वाला सर्वर नहीं मिला।</translation>
    </message>
    <message>
      <source>API error %lld</source>
      <translation>API त्रुटि %lld</translation>
    </message>
    <message>
      <source>API error %lld: %@</source>
      <translation>API त्रुटि %lld: %@</translation>
    </message>
    <message>
      <source>API key is not set. Open Settings and add your key.</source>
      <translation>API कुंजी सेट नहीं है। सेटिंग्स खोलें और अपनी कुंजी जोड़ें।</translation>
    </message>
    <message>
      <source>Accessibility permission is required to replace text. Velarix needs an X11 session that allows synthetic keyboard input (XTEST); see Velarix Settings → Accessibility.</source>
      <translation>टेक्स्ट बदलने के लिए एक्सेसिबिलिटी अनुमति आवश्यक है। Velarix को ऐसा X11 सत्र चाहिए जो कृत्रिम कीबोर्ड इनपुट (XTEST) की अनुमति दे; Velarix सेटिंग्स → सुलभता देखें।</translation>
    </message>
    <message>
      <source>Could not connect to the server.</source>
      <translation>सर्वर से कनेक्ट नहीं हो सका।</translation>
    </message>
    <message>
      <source>Could not paste the translated text.</source>
      <translation>अनुवादित टेक्स्ट पेस्ट नहीं किया जा सका।</translation>
    </message>
    <message>
      <source>Invalid API URL.</source>
      <translation>अमान्य API URL।</translation>
    </message>
    <message>
      <source>Keys are sent only over HTTPS or to this computer. Check the API address.</source>
      <translation>कुंजियाँ केवल HTTPS पर या इसी कंप्यूटर पर भेजी जाती हैं। API पता जाँचें।</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be read.</source>
      <translation>कोई कीचेन सेवा नहीं चल रही है, इसलिए API कुंजी पढ़ी नहीं जा सकती।</translation>
    </message>
    <message>
      <source>No text selected.</source>
      <translation>कोई टेक्स्ट चयनित नहीं है।</translation>
    </message>
    <message>
      <source>Offline engine stopped. Try translating again.</source>
      <translation>ऑफ़लाइन इंजन रुक गया। फिर से अनुवाद करने का प्रयास करें।</translation>
    </message>
    <message>
      <source>The API key contains characters that cannot be sent, such as a line break or a tab. Open Settings and enter your key again.</source>
      <translation>API कुंजी में ऐसे वर्ण हैं जिन्हें भेजा नहीं जा सकता, जैसे लाइन ब्रेक या टैब। सेटिंग्स खोलें और अपनी कुंजी फिर से दर्ज करें।</translation>
    </message>
    <message>
      <source>The answer from %@ was far too large and was not read.</source>
      <translation>%@ से मिला उत्तर बहुत बड़ा था और पढ़ा नहीं गया।</translation>
    </message>
    <message>
      <source>The data couldn't be read because it isn't in the correct format.</source>
      <translation>डेटा पढ़ा नहीं जा सका क्योंकि यह सही प्रारूप में नहीं है।</translation>
    </message>
    <message>
      <source>The keyboard layout has no key for the copy keystroke. Add a layout with Latin letters, such as English (US), and try again.</source>
      <translation>कीबोर्ड लेआउट में कॉपी कीस्ट्रोक के लिए कोई कुंजी नहीं है। लैटिन अक्षरों वाला कोई लेआउट जोड़ें, जैसे अंग्रेज़ी (अमेरिका), और फिर से कोशिश करें।</translation>
    </message>
    <message>
      <source>The keychain is locked, so the API key cannot be read; unlock it and try again.</source>
      <translation>कीचेन लॉक है, इसलिए API कुंजी पढ़ी नहीं जा सकती; उसे अनलॉक करें और फिर से कोशिश करें।</translation>
    </message>
    <message>
      <source>The network connection was lost.</source>
      <translation>नेटवर्क कनेक्शन टूट गया।</translation>
    </message>
    <message>
      <source>The request timed out.</source>
      <translation>अनुरोध का समय समाप्त हो गया।</translation>
    </message>
    <message>
      <source>The request was cancelled.</source>
      <translation>अनुरोध रद्द कर दिया गया।</translation>
    </message>
    <message>
      <source>The server redirected the request to an address that is not followed.</source>
      <translation>सर्वर ने अनुरोध को ऐसे पते पर भेजा जिसका अनुसरण नहीं किया जाता।</translation>
    </message>
    <message>
      <source>Unexpected response from the AI provider.</source>
      <translation>AI प्रदाता से अप्रत्याशित प्रतिक्रिया।</translation>
    </message>
  </context>
</TS>
